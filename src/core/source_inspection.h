#pragma once

#include <QByteArrayList>
#include <QString>
#include <QStringList>

// Facts of a Java source worked out from its text and its path, without compiling it.

// The real package declaration of a source: the `package` keyword outside comments, string
// and character literals, followed by its dotted name (whitespace and comments inside the name
// are dropped). `line` is the 0-based line of the keyword.
struct PackageDeclaration {
    bool found = false;
    int line = 0;
    QString name;
};
PackageDeclaration scan_package(const QByteArrayList& lines);

// The line of the package declaration; 0 when there is none.
int find_package_line(const QByteArrayList& lines);
// The package declared on one line of text; empty when it declares none.
QString package_of_line(const QByteArray& line);

// The text with every occurrence of `c` deleted.
QString remove_char(QString text, QChar c);
// The part of a file name before its first "."; the whole name when it holds none.
QString strip_extension(const QString& name);
// The file name less its last 5 characters (".java"), whatever they are.
QString class_name_of(const QString& fileName);
// package + "." + class when there is a package, else the class.
QString qualified_class_name(const QString& packageName, const QString& className);
// "-d ./" with a package, else empty.
QString d_option(const QString& packageName);
// The package's folders, then the class file: "p/q/Hello.class"; "Hello.class" without package.
QString class_file_path(const QString& packageName, const QString& className);

// The top-level classes, interfaces, enums, records and annotation types the source declares,
// in order: the outermost names of every class file its compile writes. Names in comments,
// string and character literals, and the types nested in a body, do not count.
QStringList declared_top_level_types(const QByteArrayList& lines);
// The folder, below the folder the compiler runs in, where it puts the class files of a source
// of `packageName`: the package's folders ("p/q") when it compiles with "-d ./" (as it does with a
// package), else empty (next to the source).
QString class_folder(const QString& packageName);
// Whether `fileName` is a class file of the top-level type `typeName`: "T.class", or
// "T$<anything>.class" for its nested, local and anonymous classes.
bool is_class_file_of(const QString& fileName, const QString& typeName);
// The names among `fileNames` that are class files of one of `typeNames`, in the order given.
QStringList class_files_of(const QStringList& fileNames, const QStringList& typeNames);
