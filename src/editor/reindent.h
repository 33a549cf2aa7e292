#pragma once

#include <QByteArray>
#include <QByteArrayView>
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

// One replacement of [from, to) by `text`, in the text as it stands when it is made; `text`
// points into the text the edits lead to.
struct TextEdit {
    qsizetype from = 0;
    qsizetype to = 0;
    QByteArrayView text;
};

// The edits that turn `before` into `after` (two texts with the same lines that differ only at
// the starts of lines), to be made in order as one undo step. Only the span from the first to
// the last differing byte is replaced, so the text around it keeps its styling. The span is cut
// in two at `caretLineStart` (where the caret's line starts in `before`), or after the span's
// first line when the caret stands above it: undoing puts the caret at the end of what the first
// edit brings back, so an undo returns the pupil to that place and not to the end of the file.
std::vector<TextEdit> whitespace_edits(const QByteArray& before, const QByteArray& after,
                                       qsizetype caretLineStart);
// The edits point into `after`, which must outlive them.
std::vector<TextEdit> whitespace_edits(const QByteArray& before, QByteArray&& after,
                                       qsizetype caretLineStart) = delete;
