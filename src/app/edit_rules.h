#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QList>

// One line to put into the text: it becomes line `index` (0-based) of the text as it is when
// this insertion is made, the lines from there on moving down by one.
struct LineInsertion {
    int index = 0;
    QByteArray text;

    friend bool operator==(const LineInsertion&, const LineInsertion&) = default;
};

// The lines that make a console program wait for Enter before it ends: the import of Scanner
// and, below the caret's line, the three lines that read one line from standard input.
//
// `lines` is the text with the empty line already appended at its end; `caretLine` (1-based)
// is the line the caret stands on. The import goes directly below the package declaration when
// there is one (an import above it does not compile), else it becomes line 1; the three lines
// go directly below the caret's line. Both places are worked out on `lines`; where they
// coincide the import comes first. The result is in the order to apply, each index counted on
// the text as the earlier insertions left it.
QList<LineInsertion> stop_insertions(const QByteArrayList& lines, int caretLine);
