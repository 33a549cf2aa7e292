#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <vector>

// The pupil's code re-indented: only the blanks and tabs at the start of lines change.
struct Reindented {
    QByteArray text;
    // Per line of the text (split at LF): the length in bytes of its leading blanks and tabs
    // before and after. Lines outside the range asked for keep theirs.
    std::vector<int> oldIndent;
    std::vector<int> newIndent;
};

// Re-indents Java source text with 4 blanks per level. Braces, parentheses, keywords, comments,
// strings, character literals and text blocks are told apart by the editor's Java lexer, so a
// brace in a string or a comment never counts.
// - A line's level is the depth of the blocks around it; a closing brace at the start of a line
//   puts it at the level of the line that opened the block, and a block's lines sit one level
//   below that line.
// - `case` and `default` sit one level inside `switch`, the statements under them one deeper.
// - A line that goes on with a statement gets one level more: inside parentheses left open on an
//   earlier line, starting with `.`, `+`, `-`, `*`, `/`, `&&`, `||`, `?` or `:`, or after a line
//   ending with `=`. Annotations, a `{` alone on its line, labels, comment-only lines and the
//   lines of an initialiser or enum after a `,` are not such lines.
// - The statement under an `if`, `else`, `for`, `while` or `do` without braces sits one level
//   deeper.
// - The lines inside a block comment move with the comment's first line, keeping their offset;
//   the lines inside a text block keep their leading whitespace (it is part of the string).
// - A line of blanks only becomes empty.
// Nothing after the first non-blank byte of a line changes, no line is added or removed, and
// bytes that are not UTF-8 stay as they are. Only lines `firstLine` to `lastLine` (0-based,
// inclusive; -1 for the last line) change, but their levels come from the whole text.
Reindented reindent_java(const QByteArray& text, int firstLine = 0, int lastLine = -1);

// A line whose leading blanks and tabs differ between two texts with the same lines: where it
// starts in each, and how many blanks and tabs begin it in each.
struct IndentChange {
    int line = 0;
    qsizetype beforeStart = 0;
    qsizetype afterStart = 0;
    int beforeLead = 0;
    int afterLead = 0;
    friend bool operator==(const IndentChange&, const IndentChange&) = default;
};

// The lines, from the top, whose leading blanks and tabs differ between `before` and `after`;
// std::nullopt when the texts differ in anything else or have a different number of lines.
std::optional<std::vector<IndentChange>> indent_changes(QByteArrayView before,
                                                        QByteArrayView after);

// One replacement of [from, to) by `text`, in the text as it stands when it is made; `text`
// points into the text the edits lead to.
struct TextEdit {
    qsizetype from = 0;
    qsizetype to = 0;
    QByteArrayView text;
};

// The edits that make `changes` (indent_changes of `before` and `after`), to be made in order as
// one undo step: each replaces only the blanks and tabs at the start of one line and crosses no
// line end, so every line keeps its place and the rest of its bytes. The first edit is on the
// caret's 0-based line `caretLine`, the others follow from the top; undoing, which takes the
// edits back from the last to the first, so ends on the pupil's line and not at the top or the
// end of the file. When the caret's line keeps its blanks but lies between changed lines, its
// blanks are put back as they are, so the undo still ends there; a caret's line without blanks,
// or above or below every change, gives the changed line nearest to it instead.
std::vector<TextEdit> indent_edits(QByteArrayView before, QByteArrayView after,
                                   const std::vector<IndentChange>& changes, int caretLine);
