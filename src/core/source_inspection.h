#pragma once

#include <QByteArrayList>
#include <QString>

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
