#include "editor/reindent.h"

#include "editor/JavaLexer.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr int kIndent = 4;

bool is_code(char style) {
    return style != JavaLexer::String && style != JavaLexer::Character &&
           style != JavaLexer::LineComment && style != JavaLexer::BlockComment;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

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
    int pending = 0;        // levels for the statements under headers without braces
};

// The line's code with every string, character literal and comment as one placeholder
// ('"' for a literal, ' ' for a comment), so words and brackets can be read off it.
void code_of(const char* text, const char* styles, int n, std::string& code) {
    code.clear();
    int i = 0;
    while (i < n) {
        int j = i + 1;
        if (is_code(styles[i])) {
            while (j < n && is_code(styles[j]))
                ++j;
            code.append(text + i, size_t(j - i));
        } else {
            while (j < n && styles[j] == styles[i])
                ++j;
            code += styles[i] == JavaLexer::String || styles[i] == JavaLexer::Character ? '"' : ' ';
        }
        i = j;
    }
}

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
    if (code.starts_with("++") || code.starts_with("--"))
        return false;
    if (code.starts_with("&&") || code.starts_with("||"))
        return true;
    return !code.empty() && std::string_view(".+-*/?:").find(code[0]) != std::string_view::npos;
}

} // namespace

Reindented reindent_java(const QByteArray& text, int firstLine, int lastLine) {
    const QByteArray styles = JavaLexer::styleBytes(text);
    Reindented out;
    out.text.reserve(text.size() + text.size() / 8);

    std::vector<Frame> frames(1);
    char prevLast = ';';  // the last code character of the last line with code
    int commentDelta = 0; // how far the current block comment's first line moved
    const char* p = text.constData();
    const qsizetype n = text.size();
    int lineNo = 0;
    std::string code;
    for (qsizetype start = 0; start <= n; ++lineNo) {
        const char* nl = static_cast<const char*>(std::memchr(p + start, '\n', size_t(n - start)));
        const qsizetype end = nl ? nl - p : n;
        const int len = int(end - start);
        const char* line = p + start;
        const char* lineStyles = styles.constData() + start;
        const char before = start > 0 ? styles.at(start - 1) : char(JavaLexer::Default);
        const bool inTextBlock = before == JavaLexer::String;
        const bool inComment = before == JavaLexer::BlockComment;
        const bool endsInComment = nl && styles.at(end) == JavaLexer::BlockComment;

        int lead = 0;
        while (lead < len && is_blank(line[lead]))
            ++lead;
        code_of(line + lead, lineStyles + lead, len - lead, code);
        const std::string_view body = trimmed(code);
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
            width = std::max(0, width_of(std::string_view(line, size_t(lead))) + commentDelta);
        } else {
            // Closing brackets at the start of the line close before its level is taken.
            bool closedBlock = false;
            int closedOpener = 0;
            while (scanFrom < body.size() && (body[scanFrom] == '}' || body[scanFrom] == ')')) {
                if (body[scanFrom] == '}') {
                    closedOpener = frames.back().opener;
                    closedBlock = true;
                    if (frames.size() > 1) {
                        frames.pop_back();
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
            const bool caseLabel = f.isSwitch && is_case_label(rest);
            const bool label = is_label(rest);
            const bool braceAlone = body == "{";
            const bool annotation = rest.starts_with('@');
            if (closedBlock) {
                level = closedOpener;
            } else {
                level = f.base + (f.isSwitch && !caseLabel ? 1 : 0);
                bool goesOn = false;
                if (f.parens > 0)
                    goesOn = true;
                else if (commentOnly || caseLabel || label || braceAlone || annotation)
                    goesOn = false;
                else if (starts_with_operator(rest))
                    goesOn = std::string_view(";{},").find(prevLast) == std::string_view::npos;
                else
                    goesOn = prevLast == '=';
                level += goesOn ? 1 : 0;
                if (!braceAlone && !caseLabel && !label)
                    level += f.pending;
            }
            width = level * kIndent;
            if (!rest.empty() && is_header_word(first_word(rest)))
                frames.back().header = true;
        }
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
                i += word.size() - 1;
            } else if (c == '{') {
                Frame inner;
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
            if (f.header && f.parens == 0 &&
                (body.back() == ')' || word == "else" || word == "do")) {
                f.header = false;
                ++f.pending;
            }
            prevLast = body.back();
        }

        const bool inRange = lineNo >= firstLine && (lastLine < 0 || lineNo <= lastLine);
        const int keep = inTextBlock ? 0 : lead;
        out.oldIndent.push_back(keep);
        if (inRange && width >= 0) {
            out.text.append(width, ' ');
            out.newIndent.push_back(width);
            out.text.append(line + keep, len - keep);
        } else {
            out.newIndent.push_back(keep);
            out.text.append(line, len);
        }
        if (!nl)
            break;
        out.text.append('\n');
        start = end + 1;
    }
    return out;
}

std::vector<TextEdit> whitespace_edits(const QByteArray& before, const QByteArray& after,
                                       qsizetype caretLineStart) {
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    if (head == shorter && before.size() == after.size())
        return {};
    qsizetype tail = 0;
    while (tail < shorter - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const qsizetype oldEnd = before.size() - tail;
    const qsizetype newEnd = after.size() - tail;

    // The cut: the caret's line, or the line after the first changed one.
    qsizetype cut = caretLineStart;
    if (cut <= head) {
        const qsizetype nl = before.indexOf('\n', head);
        cut = nl < 0 ? oldEnd : nl + 1;
    }
    if (cut >= oldEnd)
        return {TextEdit{head, oldEnd, QByteArrayView(after).sliced(head, newEnd - head)}};
    // The same line's start in `after`: both texts hold the same lines.
    const qsizetype lines = QByteArrayView(before).sliced(head, cut - head).count('\n');
    qsizetype newCut = head;
    for (qsizetype i = 0; i < lines; ++i)
        newCut = after.indexOf('\n', newCut) + 1;
    // A cut inside the line's leading blanks: the line's start goes with the second edit.
    const QByteArrayView rest(after);
    return {TextEdit{head, cut, rest.sliced(head, newCut - head)},
            TextEdit{newCut, newCut + (oldEnd - cut), rest.sliced(newCut, newEnd - newCut)}};
}
