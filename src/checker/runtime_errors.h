#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The explanation of one exception, read from the messages file beside the program:
//   runtime.<exception class>=<pattern of its message> => <Russian text>
// The pattern is the message's own text with named parts, such as
// "Index {index} out of bounds for length {length}"; "*" takes any message and an empty pattern
// only an exception without one. The text may use the pattern's parts, {message} (the whole
// message) and {class} (the class's simple name). Several entries of one class are tried in the
// file's order; the first whose pattern fits and whose text has all its parts and is not empty
// wins.
struct RuntimeRule {
    QString exceptionClass;
    QString pattern;
    QString text;
};

QList<RuntimeRule> parse_runtime_rules(const QByteArray& file);

struct RuntimeExplanation {
    // False when the text holds no Java exception at all.
    bool recognised = false;
    // The root cause: the last "Caused by:" of the chain, else the thrown exception.
    QString exceptionClass;
    QString message;
    // The Russian explanation, or the exception's own message when no entry fits; when the
    // program stopped in another file, a first line says where.
    QString text;
    // Where the program stopped: the top frame of the pupil's own code (not the JDK's), the root
    // cause's frames first, then those of the exceptions around it. `line` when that frame is in
    // the file `fileName`, else 0 and the frame's file and line in `otherFile`, `otherLine`.
    int line = 0;
    QString otherFile;
    int otherLine = 0;
};

// Explains a stack trace as the JVM prints it (also cut out of a terminal, with a shell's lines
// around it, after a prompt on the header's line, or with mojibake in the message). `fileName` is
// the current source's file name
// ("Main.java").
RuntimeExplanation explain_runtime_error(const QString& trace, const QString& fileName,
                                         const QList<RuntimeRule>& rules);

// What a text that is no stack trace gets.
QString not_a_trace_text();
