/*
 * Works out new leading whitespace for Java text line by line, then turns the difference between
 * two such texts into per-line edits. reindent_java reads the lexer's style of every byte, so that
 * literals and comments drop out, and keeps a stack of Frame, one per open brace, carrying the
 * parenthesis depth, header and switch state from line to line. indent_changes pairs the lines of
 * a text before and after and keeps only those whose leading blanks differ. indent_edits orders
 * those lines' replacements so the first falls on the caret's line and each later position is
 * still right when it is applied.
 */
#include "editor/reindent.h"

#include "editor/JavaLexer.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Both the width of one level in the output and the tab stop width_of counts with.
constexpr int kIndent = 4;

// Every style but these four counts as code, so keywords, operators and plain text are all read as
// code.
bool is_code(char style) {
    return style != JavaLexer::String && style != JavaLexer::Character &&
           style != JavaLexer::LineComment && style != JavaLexer::BlockComment;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Bytes from 0x80 up count as word bytes, so a UTF-8 identifier, or any non-ASCII run, stays one
// word.
bool is_word_byte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || u >= 0x80;
}

// Columns of leading blanks and tabs (a tab goes on to the next multiple of the indent).
int width_of(std::string_view lead) {
    int w = 0;
    for (const char c : lead)
        w = c == '\t' ? (w / kIndent + 1) * kIndent : w + 1;
    return w;
}

// A block the line is inside of.
struct Frame {
    int base = 0;   // the level of the block's own lines
    int opener = 0; // the level of the line that opened it
    int parens = 0; // parentheses open inside it
    bool isSwitch = false;
    bool header = false;    // an if/else/for/while/do whose body has not started yet
    bool sawSwitch = false; // the statement so far holds `switch`: its block is a switch
    // Raised at the end of a header line and cleared by a ';' outside parentheses, or when an
    // inner block closes with no parentheses open.
    int pending = 0;        // levels for the statements under headers without braces
};

// The line's code with every string, character literal and comment as one placeholder
// ('"' for a literal, ' ' for a comment), so words and brackets can be read off it.
void code_of(const char* text, const char* styles, int n, std::string& code) {
    // `styles` must line up byte for byte with `text`. For example, `x = "a;b"; // c` becomes `x =
    // ";` followed by one blank, so the `;` inside the string is never read.
    code.clear();
    int i = 0;
    while (i < n) {
        int j = i + 1;
        if (is_code(styles[i])) {
            while (j < n && is_code(styles[j]))
                ++j;
            code.append(text + i, size_t(j - i));
        } else {
            // A non-code run ends where its style changes, so a string right before a comment
            // yields '"' and then ' '.
            while (j < n && styles[j] == styles[i])
                ++j;
            code += styles[i] == JavaLexer::String || styles[i] == JavaLexer::Character ? '"' : ' ';
        }
        i = j;
    }
}

// A CR is trimmed along with blanks, so lines ending in CR LF compare the same as LF lines.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (is_blank(s.front()) || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (is_blank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::string_view first_word(std::string_view s) {
    size_t n = 0;
    while (n < s.size() && is_word_byte(s[n]))
        ++n;
    return s.substr(0, n);
}

std::string_view last_word(std::string_view s) {
    size_t n = 0;
    while (n < s.size() && is_word_byte(s[s.size() - 1 - n]))
        ++n;
    return s.substr(s.size() - n);
}

bool is_header_word(std::string_view w) {
    return w == "if" || w == "for" || w == "while" || w == "else" || w == "do";
}

// "name:" alone (a label); `default:` is a case label, not a label.
bool is_label(std::string_view code) {
    const std::string_view word = first_word(code);
    if (word.empty() || (word[0] >= '0' && word[0] <= '9') || word == "default" || word == "case")
        return false;
    return trimmed(code.substr(word.size())) == ":";
}

// `default ->` is the arrow form of a switch rule, so it is a case label like `default:`.
bool is_case_label(std::string_view code) {
    const std::string_view word = first_word(code);
    if (word == "case")
        return true;
    if (word != "default")
        return false;
    const std::string_view rest = trimmed(code.substr(word.size()));
    return rest.starts_with(':') || rest.starts_with("->");
}

bool starts_with_operator(std::string_view code) {
    // `++` or `--` begins a new statement with a prefix increment or decrement, whereas a single
    // `+` or `-` continues one.
    if (code.starts_with("++") || code.starts_with("--"))
        return false;
    if (code.starts_with("&&") || code.starts_with("||"))
        return true;
    return !code.empty() && std::string_view(".+-*/?:").find(code[0]) != std::string_view::npos;
}

} // namespace

Reindented reindent_java(const QByteArray& text, int firstLine, int lastLine) {
    // The whole text is styled, not only the range, so a block comment or text block opened above
    // `firstLine` is still known.
    const QByteArray styles = JavaLexer::styleBytes(text);
    Reindented out;
    out.text.reserve(text.size() + text.size() / 8);

    // The outer frame is never popped (each pop checks size > 1), so surplus closing braces cannot
    // empty the stack.
    std::vector<Frame> frames(1);
    // Starting with ';' makes the first line with code a new statement.
    char prevLast = ';';  // the last code character of the last line with code
    int commentDelta = 0; // how far the current block comment's first line moved
    const char* p = text.constData();
    const qsizetype n = text.size();
    int lineNo = 0;
    std::string code;
    // `<=` runs the body once for an empty text. A text ending in LF ends with an empty line, so
    // "a\n" gives "a" and "".
    for (qsizetype start = 0; start <= n; ++lineNo) {
        const char* nl = static_cast<const char*>(std::memchr(p + start, '\n', size_t(n - start)));
        const qsizetype end = nl ? nl - p : n;
        const int len = int(end - start);
        const char* line = p + start;
        const char* lineStyles = styles.constData() + start;
        // The style of the previous line's LF tells whether this line starts inside a text block
        // or a block comment.
        const char before = start > 0 ? styles.at(start - 1) : char(JavaLexer::Default);
        const bool inTextBlock = before == JavaLexer::String;
        const bool inComment = before == JavaLexer::BlockComment;
        // True when a block comment is still open at this line's LF.
        const bool endsInComment = nl && styles.at(end) == JavaLexer::BlockComment;

        int lead = 0;
        while (lead < len && is_blank(line[lead]))
            ++lead;
        code_of(line + lead, lineStyles + lead, len - lead, code);
        const std::string_view body = trimmed(code);
        // Judged on the raw bytes, so a comment-only line is not blank even though its body is
        // empty.
        const bool blank = trimmed(std::string_view(line + lead, size_t(len - lead))).empty();

        // The new leading whitespace, as a width in columns; -1 keeps the line as it is.
        int width = -1;
        size_t scanFrom = 0; // where the bracket scan starts in `body`
        int level = frames.back().base;
        if (inTextBlock) {
            width = -1;
        } else if (blank) {
            width = 0;
        } else if (inComment) {
            // Inner comment lines shift by the same amount as the comment's first line, never
            // below 0. For example, if the opener moved from 8 to 4 columns, a line at 9 goes to
            // 5.
            width = std::max(0, width_of(std::string_view(line, size_t(lead))) + commentDelta);
        } else {
            // Closing brackets at the start of the line close before its level is taken.
            bool closedBlock = false;
            int closedOpener = 0;
            // Leading `}` pop their blocks before the level is taken, and the line takes the
            // opener level of the last one popped. Leading `)` only lower the parenthesis count.
            while (scanFrom < body.size() && (body[scanFrom] == '}' || body[scanFrom] == ')')) {
                if (body[scanFrom] == '}') {
                    closedOpener = frames.back().opener;
                    closedBlock = true;
                    if (frames.size() > 1) {
                        frames.pop_back();
                        // Closing a block outside parentheses ends the braceless header levels of
                        // the enclosing frame. Inside parentheses, for example a block in call
                        // arguments, they are kept.
                        if (frames.back().parens == 0)
                            frames.back().pending = 0;
                    }
                } else {
                    frames.back().parens = std::max(0, frames.back().parens - 1);
                }
                ++scanFrom;
                while (scanFrom < body.size() && is_blank(body[scanFrom]))
                    ++scanFrom;
            }
            const Frame& f = frames.back();
            const std::string_view rest = body.substr(scanFrom);
            const bool commentOnly = body.empty();
            // In a switch block, case labels sit at the block's base and everything else one
            // deeper. A switch at level 1 puts `case` at 8 columns and its statements at 12.
            const bool caseLabel = f.isSwitch && is_case_label(rest);
            const bool label = is_label(rest);
            const bool braceAlone = body == "{";
            const bool annotation = rest.starts_with('@');
            // A line starting with `}` ignores continuation and pending levels.
            if (closedBlock) {
                level = closedOpener;
            } else {
                level = f.base + (f.isSwitch && !caseLabel ? 1 : 0);
                bool goesOn = false;
                // A line continues a statement while parentheses are open, after a line ending in
                // `=`, or when it starts with an operator and the previous code did not end in
                // `;`, `{`, `}` or `,`.
                if (f.parens > 0)
                    goesOn = true;
                else if (commentOnly || caseLabel || label || braceAlone || annotation)
                    goesOn = false;
                else if (starts_with_operator(rest))
                    goesOn = std::string_view(";{},").find(prevLast) == std::string_view::npos;
                else
                    goesOn = prevLast == '=';
                level += goesOn ? 1 : 0;
                // For example, after `if (a)` (pending 1) the line `x();` sits one level deeper,
                // but a `{` alone stays at the header's level.
                if (!braceAlone && !caseLabel && !label)
                    level += f.pending;
            }
            width = level * kIndent;
            // This also catches `} else`, since `rest` starts after the closing brace.
            if (!rest.empty() && is_header_word(first_word(rest)))
                frames.back().header = true;
        }
        // Only the line that opens a comment sets the offset its inner lines move by.
        if (!inComment && !inTextBlock && endsInComment)
            commentDelta = width - width_of(std::string_view(line, size_t(lead)));

        // The brackets and statement ends of the rest of the line.
        for (size_t i = (inTextBlock || inComment) ? 0 : scanFrom; i < body.size(); ++i) {
            const char c = body[i];
            Frame& f = frames.back();
            if (is_word_byte(c) && (i == 0 || !is_word_byte(body[i - 1]))) {
                const std::string_view word = first_word(body.substr(i));
                if (word == "switch")
                    f.sawSwitch = true;
                // Skipping whole words means `switch` matches only as a word of its own.
                i += word.size() - 1;
            } else if (c == '{') {
                Frame inner;
                // The block's closing line goes back to this line's level, and its lines sit one
                // deeper. A `{` on a level-2 line gives inner lines at 3.
                inner.opener = level;
                inner.base = level + 1;
                inner.isSwitch = f.sawSwitch;
                f.sawSwitch = false;
                f.header = false;
                frames.push_back(inner);
            } else if (c == '}') {
                if (frames.size() > 1) {
                    frames.pop_back();
                    if (frames.back().parens == 0)
                        frames.back().pending = 0;
                }
            } else if (c == '(') {
                ++f.parens;
            } else if (c == ')') {
                f.parens = std::max(0, f.parens - 1);
            } else if (c == ';' && f.parens == 0) {
                f.pending = 0;
                f.header = false;
                f.sawSwitch = false;
            }
        }
        if (!body.empty()) {
            Frame& f = frames.back();
            const std::string_view word = last_word(body);
            // A header line counts only when its parentheses are closed, so `if (a &&` waits for
            // the line ending in `)`. Nested braceless headers add up, and the next `;` clears
            // them all.
            if (f.header && f.parens == 0 &&
                (body.back() == ')' || word == "else" || word == "do")) {
                f.header = false;
                ++f.pending;
            }
            // Only lines with code update prevLast; comment-only lines leave it as it was.
            prevLast = body.back();
        }

        // Lines outside the range are still scanned above, so the frames and prevLast are correct
        // when the range begins.
        const bool inRange = lineNo >= firstLine && (lastLine < 0 || lineNo <= lastLine);
        // Text-block lines count no leading blanks, because those blanks belong to the string, and
        // the line is copied whole.
        const int keep = inTextBlock ? 0 : lead;
        out.oldIndent.push_back(keep);
        if (inRange && width >= 0) {
            // New indentation is blanks only, so tabs inside the range become blanks.
            out.text.append(width, ' ');
            out.newIndent.push_back(width);
            out.text.append(line + keep, len - keep);
        } else {
            out.newIndent.push_back(keep);
            out.text.append(line, len);
        }
        if (!nl)
            break;
        // A CR before the LF stays part of the line's bytes, so CR LF endings survive.
        out.text.append('\n');
        start = end + 1;
    }
    return out;
}

namespace {

int lead_of(const char* line, qsizetype n) {
    int lead = 0;
    while (lead < n && is_blank(line[lead]))
        ++lead;
    return lead;
}

} // namespace

std::optional<std::vector<IndentChange>> indent_changes(QByteArrayView before,
                                                        QByteArrayView after) {
    std::vector<IndentChange> changes;
    const char* const b = before.data();
    const char* const a = after.data();
    qsizetype bs = 0;
    qsizetype as = 0;
    for (int line = 0;; ++line) {
        const auto* bnl = static_cast<const char*>(
            bs < before.size() ? std::memchr(b + bs, '\n', size_t(before.size() - bs)) : nullptr);
        const auto* anl = static_cast<const char*>(
            as < after.size() ? std::memchr(a + as, '\n', size_t(after.size() - as)) : nullptr);
        // One text has a further LF where the other ends, so the line counts differ.
        if (!bnl != !anl)
            return std::nullopt;
        const qsizetype be = bnl ? bnl - b : before.size();
        const qsizetype ae = anl ? anl - a : after.size();
        const int bl = lead_of(b + bs, be - bs);
        const int al = lead_of(a + as, ae - as);
        // The bytes after the leading blanks must match exactly, or the texts differ in more than
        // indentation.
        if (be - bs - bl != ae - as - al ||
            std::memcmp(b + bs + bl, a + as + al, size_t(be - bs - bl)) != 0)
            return std::nullopt;
        // Equal lengths with different bytes, such as a tab against four blanks, still count as a
        // change. For example, "  x\ny" against "    x\ny" gives {0, 0, 0, 2, 4}.
        if (bl != al || std::memcmp(b + bs, a + as, size_t(bl)) != 0)
            changes.push_back({line, bs, as, bl, al});
        if (!bnl)
            return changes;
        bs = be + 1;
        as = ae + 1;
    }
}

std::vector<TextEdit> indent_edits(QByteArrayView before, QByteArrayView after,
                                   const std::vector<IndentChange>& changes, int caretLine) {
    std::vector<TextEdit> edits;
    if (changes.empty())
        return edits;
    edits.reserve(changes.size() + 1);
    // The first edit: the caret's line, changed or put back as it is, or the change nearest it.
    const auto at = std::lower_bound(changes.begin(), changes.end(), caretLine,
                                     [](const IndentChange& c, int line) { return c.line < line; });
    std::optional<size_t> first;
    if (at != changes.end() && at->line == caretLine) {
        first = size_t(at - changes.begin());
        edits.push_back({at->beforeStart, at->beforeStart + at->beforeLead,
                         after.sliced(at->afterStart, at->afterLead)});
    } else {
        qsizetype start = -1;
        // Only a caret strictly between two changes gets a put-back edit. Its start is found by
        // counting LFs down from the change above, because the lines in between are unchanged.
        if (at != changes.begin() && at != changes.end()) {
            // Between two changes: the caret's line starts as many lines below the change above.
            const IndentChange& above = *(at - 1);
            start = above.beforeStart;
            for (int line = above.line; line < caretLine && start >= 0; ++line) {
                const qsizetype nl = before.indexOf('\n', start);
                start = nl < 0 ? -1 : nl + 1;
            }
        }
        const int lead = start >= 0 ? lead_of(before.data() + start, before.size() - start) : 0;
        if (lead > 0) {
            // This edit leaves `first` unset, so every change is then applied from the top.
            edits.push_back({start, start + lead, before.sliced(start, lead)});
        } else {
            const bool below = at != changes.end();
            const bool above = at != changes.begin();
            const bool takeAbove =
                above && (!below || caretLine - (at - 1)->line <= at->line - caretLine);
            const auto nearest = takeAbove ? at - 1 : at;
            first = size_t(nearest - changes.begin());
            edits.push_back({nearest->beforeStart, nearest->beforeStart + nearest->beforeLead,
                             after.sliced(nearest->afterStart, nearest->afterLead)});
        }
    }
    // The rest from the top: every line above a line is done by the time it comes, and the first
    // edit, when it lies below, moves nothing above it.
    for (size_t i = 0; i < changes.size(); ++i) {
        if (first && i == *first)
            continue;
        const IndentChange& c = changes[i];
        // When this edit is made, every line above already has its new indentation, so the line
        // starts at afterStart but still holds its old beforeLead bytes.
        edits.push_back(
            {c.afterStart, c.afterStart + c.beforeLead, after.sliced(c.afterStart, c.afterLead)});
    }
    return edits;
}
