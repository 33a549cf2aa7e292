#pragma once

#include "core/command_ids.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>

class SourceEditor;

// Where the first line of a snippet goes.
enum class SnippetPlace {
    BelowCaret,    // directly below the caret's line (line L+1)
    SecondLine,    // as line 2 of the text
    TwoBelowCaret, // below the line that follows the caret's line (line L+2)
};

// Puts ready-made lines into the editor as whole new lines, as one undo step: an empty text
// first gets one empty line, one more empty line is always appended at the end, then the lines
// go in from the place on, each below the one before. The caret and the selection stay.
void insert_snippet(SourceEditor& editor, const QByteArrayList& lines, SnippetPlace place);

// One item of the "Вставить" menu: its handler, where it goes and its lines, exactly
// (leading and trailing blanks included).
struct Snippet {
    HandlerId handler;
    SnippetPlace place;
    QByteArrayList lines;
};

// The nineteen snippets in menu order.
const QList<Snippet>& snippet_table();
