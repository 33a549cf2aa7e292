#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// One entry of the member list as the checker helper reports it.
struct MemberEntry {
    // The name that is inserted.
    QString name;
    // The text shown in the list: "println(String) : void", "length : int", "Scanner (java.util)".
    QString shown;
    // "M" a method, "F" a field, "C" a class or interface, "V" a local variable or parameter.
    QString kind;
    // A method's number of parameters; -1 for the others.
    int parameters = -1;
};

struct MemberAnswer {
    int id = 0;
    QList<MemberEntry> entries;
};

// One completion request frame for the helper: a 32-bit big-endian length, the kind byte 'M',
// the id, the source folder, the JavaFX folder (empty for none), the file name and the text's
// bytes (each as a 32-bit length and its bytes), then the byte offset where the name being
// completed begins and 1 when names in scope are wanted away from a dot (0: members only).
QByteArray member_request(int id, const QString& sourceFolder, const QString& fxFolder,
                          const QString& fileName, const QByteArray& text, int at, bool scope);

// The completion answer in a frame's body (after the kind byte); nothing when the bytes are not
// one.
std::optional<MemberAnswer> read_member_answer(const QByteArray& body);

// A byte that may be part of a Java name (every byte of a UTF-8 letter counts).
bool is_name_byte(char c);

// Where a completion begins in a line, read from the line's bytes before the caret.
struct CompletionPlace {
    // Offset in the line where the name being completed begins.
    qsizetype start = 0;
    // Whether a dot (blanks allowed between) stands before that name.
    bool afterDot = false;
    // True when there is nothing to complete: a dot after a number ("1.", "2.5."), a name that
    // begins with a digit.
    bool none = false;
};
CompletionPlace completion_place(const QByteArray& lineBeforeCaret);

// The indexes of the entries whose names begin with `typed`, ignoring case, in list order.
QList<int> narrow_members(const QList<MemberEntry>& entries, const QString& typed);

// What accepting an entry puts in: the name, for a method also "()"; and where the caret goes in
// that text (between the brackets when the method takes arguments, else at the end).
struct MemberInsertion {
    QByteArray text;
    int caret = 0;
};
MemberInsertion member_insertion(const MemberEntry& entry);
