/*
 * A Scintilla custom lexer for Java that styles a line at a time. lex_line writes one style byte
 * per text byte, and it carries a LexState to the next line: whether that line starts inside a
 * block comment or a text block, and the brace depth. styleText widens Scintilla's request to
 * whole lines and resumes from the state stored on the first line. It sets each line's fold level
 * from the brace depth, and it stores each line's end state as the next line's line state.
 * styleBytes and styleRuns run the same lex_line over a byte array without an editor, and
 * HtmlExporter relies on them.
 */
#include "editor/JavaLexer.h"

#include "core/text_bytes.h"

#include <QToolTip>
#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

using uchar8 = unsigned char;

// What a line starts inside of.
enum Mode : int { Normal = 0, InBlockComment = 1, InTextBlock = 2 };

// The state carried across a line break. depth counts braces, clamped to the range 0 to kMaxDepth.
struct LexState {
    int mode = Normal;
    int depth = 0; // brace depth, for folding
};

// SC_FOLDLEVELBASE plus the depth must stay within 0xFFF, Scintilla's fold level number mask.
constexpr int kMaxDepth = 0xFFF - QsciScintillaBase::SC_FOLDLEVELBASE;

// The mode goes in the low 4 bits and the depth above them. For example, depth 3 inside a block
// comment encodes as (3 << 4) | 1 = 49.
int encode(const LexState& s) {
    return (s.depth << 4) | s.mode;
}

// Accepts any stored value. A mode above InTextBlock falls back to Normal, and the depth is
// clamped into range. A line state of 0 decodes as Normal at depth 0.
LexState decode(long value) {
    LexState s;
    s.mode = int(value & 0xF);
    s.depth = int(value >> 4);
    if (s.mode > InTextBlock)
        s.mode = Normal;
    s.depth = std::clamp(s.depth, 0, kMaxDepth);
    return s;
}

constexpr std::array<std::string_view, 55> kKeywords = {
    "abstract",  "assert", "boolean",      "break",      "byte",     "case",       "catch",
    "char",      "class",  "const",        "continue",   "default",  "do",         "double",
    "else",      "enum",   "extends",      "false",      "final",    "finally",    "float",
    "for",       "goto",   "if",           "implements", "import",   "instanceof", "int",
    "interface", "long",   "native",       "new",        "null",     "package",    "private",
    "protected", "public", "record",       "return",     "short",    "static",     "strictfp",
    "super",     "switch", "synchronized", "this",       "throw",    "throws",     "transient",
    "true",      "try",    "var",          "void",       "volatile", "while"};

// A sorted copy serves binary_search. The word must be non-empty, because word[0] is read without
// a check.
bool is_keyword(std::string_view word) {
    static const auto sorted = [] {
        auto words = kKeywords;
        std::sort(words.begin(), words.end());
        return words;
    }();
    // Most names are no keyword: the lengths of the keywords per first letter turn them away
    // before the search (every keyword is lower-case Latin and shorter than 32).
    static const auto lengths = [] {
        std::array<std::uint32_t, 26> bits{};
        for (const std::string_view k : kKeywords)
            bits[size_t(k[0] - 'a')] |= std::uint32_t(1) << k.size();
        return bits;
    }();
    // The size check comes first, so the shift below never reaches 32 bits.
    if (word.size() >= 32 || word[0] < 'a' || word[0] > 'z' ||
        !(lengths[size_t(word[0] - 'a')] & (std::uint32_t(1) << word.size())))
        return false;
    return std::binary_search(sorted.begin(), sorted.end(), word);
}

bool ascii_digit(uchar8 c) {
    return c >= '0' && c <= '9';
}

// Length of the identifier character at p (letters of any alphabet count; a digit does not
// start a name), or 0.
int ident_char(const uchar8* p, qsizetype n, bool start) {
    // A non-ASCII byte counts as a whole UTF-8 sequence, whatever its script. An invalid sequence
    // gives 0, and so ends the name.
    const uchar8 c = p[0];
    if (c >= 0x80)
        return utf8_length(p, n);
    return is_word_byte(c) && !(start && ascii_digit(c)) ? 1 : 0;
}

// Returns the first index at or after i that is not an identifier character, or n.
qsizetype ident_end(const uchar8* p, qsizetype i, qsizetype n) {
    while (i < n) {
        const int len = ident_char(p + i, n - i, false);
        if (len == 0)
            break;
        i += len;
    }
    return i;
}

// Styles one line (without its line break) into out[0..n) and carries the state over.
void lex_line(const uchar8* p, qsizetype n, LexState& st, char* out) {
    qsizetype i = 0;
    auto fill = [&](qsizetype from, qsizetype to, int style) {
        std::fill(out + from, out + to, char(style));
    };
    while (i < n) {
        if (st.mode == InBlockComment) {
            qsizetype j = i;
            while (j < n && !(p[j] == '*' && j + 1 < n && p[j + 1] == '/'))
                ++j;
            if (j < n) {
                j += 2;
                st.mode = Normal;
            }
            fill(i, j, JavaLexer::BlockComment);
            i = j;
            continue;
        }
        if (st.mode == InTextBlock) {
            // A backslash skips the byte after it, so an escaped quote cannot close the block.
            // Only three quotes in a row close it. Without them, the mode stays InTextBlock into
            // the next line.
            qsizetype j = i;
            bool closed = false;
            while (j < n) {
                if (p[j] == '\\') {
                    j = std::min(j + 2, n);
                } else if (p[j] == '"' && j + 2 < n && p[j + 1] == '"' && p[j + 2] == '"') {
                    j += 3;
                    closed = true;
                    break;
                } else {
                    ++j;
                }
            }
            if (closed)
                st.mode = Normal;
            fill(i, j, JavaLexer::String);
            i = j;
            continue;
        }

        const uchar8 c = p[i];
        if (c == ' ' || c == '\t' || c == '\f' || c == '\r') {
            out[i++] = JavaLexer::Default;
        } else if (c == '/' && i + 1 < n && p[i + 1] == '/') {
            fill(i, n, JavaLexer::LineComment);
            i = n;
        } else if (c == '/' && i + 1 < n && p[i + 1] == '*') {
            fill(i, i + 2, JavaLexer::BlockComment);
            i += 2;
            st.mode = InBlockComment;
        } else if (c == '"' && i + 2 < n && p[i + 1] == '"' && p[i + 2] == '"') {
            fill(i, i + 3, JavaLexer::String);
            i += 3;
            st.mode = InTextBlock;
        } else if (c == '"' || c == '\'') {
            // Backslash escapes skip a byte. An unclosed literal runs to the end of the line. For
            // example, 'a\'b' is one Character run of 6 bytes.
            qsizetype j = i + 1;
            while (j < n && p[j] != c) {
                if (p[j] == '\\')
                    ++j;
                ++j;
            }
            j = std::min(j + 1, n);
            fill(i, j, c == '"' ? JavaLexer::String : JavaLexer::Character);
            i = j;
        } else if (ascii_digit(c) || (c == '.' && i + 1 < n && ascii_digit(p[i + 1]))) {
            // A number takes word bytes and dots. It takes a sign only right after an exponent
            // letter: e or E for decimal, p or P for hex. So 1e-5 and 0x1p-3 are single numbers,
            // while in 0x1e-5 the number ends before the minus.
            const bool hex = c == '0' && i + 1 < n && (p[i + 1] == 'x' || p[i + 1] == 'X');
            qsizetype j = i + 1;
            while (j < n) {
                const uchar8 d = p[j];
                if ((d < 0x80 && is_word_byte(d)) || d == '.') {
                    ++j;
                } else if ((d == '+' || d == '-') && (hex ? (p[j - 1] == 'p' || p[j - 1] == 'P')
                                                          : (p[j - 1] == 'e' || p[j - 1] == 'E'))) {
                    ++j;
                } else {
                    break;
                }
            }
            fill(i, j, JavaLexer::Number);
            i = j;
        } else if (c == '@' && i + 1 < n && ident_char(p + i + 1, n - i - 1, true) > 0) {
            qsizetype j = ident_end(p, i + 1, n);
            // A qualified annotation name: @java.lang.Override
            while (j + 1 < n && p[j] == '.' && ident_char(p + j + 1, n - j - 1, true) > 0)
                j = ident_end(p, j + 1, n);
            fill(i, j, JavaLexer::Annotation);
            i = j;
        } else if (const int len = ident_char(p + i, n - i, true); len > 0) {
            const qsizetype j = ident_end(p, i + len, n);
            const std::string_view word(reinterpret_cast<const char*>(p + i), size_t(j - i));
            fill(i, j, is_keyword(word) ? JavaLexer::Keyword : JavaLexer::Default);
            i = j;
        } else if (c == '{') {
            out[i++] = JavaLexer::Default;
            st.depth = std::min(st.depth + 1, kMaxDepth);
        } else if (c == '}') {
            out[i++] = JavaLexer::Default;
            st.depth = std::max(st.depth - 1, 0);
        } else if (c < 0x20 || c == 0x7F || c >= 0x80 || c == '#' || c == '`' || c == '\\') {
            // Control characters, bytes that are not UTF-8, and characters Java has no use for.
            out[i++] = JavaLexer::Invalid;
        } else {
            out[i++] = JavaLexer::Default;
        }
    }
}

// Gives the style for a line break. A break inside an unclosed block comment or text block takes
// that construct's style; any other takes Default.
int mode_style(int mode) {
    switch (mode) {
    case InBlockComment:
        return JavaLexer::BlockComment;
    case InTextBlock:
        return JavaLexer::String;
    default:
        return JavaLexer::Default;
    }
}

// Word characters for selection by double-click and the word at the caret: the word bytes.
const char* word_characters() {
    static const QByteArray chars = [] {
        QByteArray s;
        for (int c = 1; c <= 0xFF; ++c)
            if (is_word_byte(uchar8(c)))
                s += char(c);
        return s;
    }();
    return chars.constData();
}

} // namespace

JavaLexer::JavaLexer(QObject* parent) : QsciLexerCustom(parent) {}

JavaLexer::~JavaLexer() = default;

const char* JavaLexer::language() const {
    return "Java";
}

QString JavaLexer::description(int style) const {
    switch (style) {
    case Default:
        return QStringLiteral("Default");
    case Keyword:
        return QStringLiteral("Keyword");
    case String:
        return QStringLiteral("String");
    case Character:
        return QStringLiteral("Character");
    case Number:
        return QStringLiteral("Number");
    case LineComment:
        return QStringLiteral("Line comment");
    case BlockComment:
        return QStringLiteral("Block comment");
    case Annotation:
        return QStringLiteral("Annotation");
    case Invalid:
        return QStringLiteral("Invalid character");
    default:
        return QString();
    }
}

QColor JavaLexer::foreground(int style) {
    switch (style) {
    case Keyword:
        return QColor(0x00, 0x00, 0xFF); // blue
    case String:
    case Character:
        return QColor(0x00, 0x00, 0x80); // navy
    case Number:
        return QColor(0xFF, 0x00, 0x00); // red
    case LineComment:
    case BlockComment:
        return QColor(0x00, 0x80, 0x00); // green
    case Annotation:
        return QColor(0x80, 0x00, 0x00); // maroon
    default:
        return QColor(0x00, 0x00, 0x00);
    }
}

// Only Invalid stands out, with the inactive tooltip base colour of the tooltip palette. Every
// other style is on white.
QColor JavaLexer::background(int style) {
    if (style == Invalid)
        return QToolTip::palette().color(QPalette::Inactive, QPalette::ToolTipBase);
    return QColor(0xFF, 0xFF, 0xFF);
}

QColor JavaLexer::defaultColor(int style) const {
    return foreground(style);
}

QColor JavaLexer::defaultPaper(int style) const {
    return background(style);
}

// Every style gets the same font: bold Courier New at 12 points, fixed pitch, with no
// antialiasing.
QFont JavaLexer::defaultFont(int) const {
    QFont f(QStringLiteral("Courier New"));
    f.setPointSize(12);
    f.setBold(true);
    f.setFixedPitch(true);
    f.setStyleHint(QFont::TypeWriter, QFont::NoAntialias);
    return f;
}

const char* JavaLexer::wordCharacters() const {
    return word_characters();
}

// Scintilla may ask for any range. Styling goes from the start of the range's first line to the
// start of the line after its last, so each line's end state is recorded.
void JavaLexer::styleText(int start, int end) {
    QsciScintilla* ed = editor();
    if (!ed || end <= start)
        return;
    const long firstLine = ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start);
    const long lastLine = ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end - 1);
    const long from = ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, firstLine);
    // Whole lines are styled, so every line's end state is known.
    const long to = ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, lastLine + 1);
    const long length = ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // When the line after lastLine gives no position past from, styling runs to the end of the
    // document.
    const long stop = to > from ? to : length;
    if (stop <= from)
        return;
    const auto* text = reinterpret_cast<const uchar8*>(static_cast<std::intptr_t>(
        ed->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, from, stop - from)));
    if (!text)
        return;

    LexState st = firstLine > 0
                      ? decode(ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, firstLine))
                      : LexState();
    QByteArray styles;
    // Styles go to Scintilla in chunks of up to 1 MiB, so a large file is not held as one buffer
    // of styles.
    constexpr qsizetype kChunk = 1 << 20;
    styles.reserve(std::min<qsizetype>(stop - from, kChunk) + 4096);
    long line = firstLine;
    const qsizetype n = stop - from;
    qsizetype i = 0;
    // Every fold level that changes asks the widget for a repaint of the fold margin, and on a
    // long run (the view jumping to the end of a large file, or a change at its top) those
    // requests cost more than the lexing. The view is painted again once, after the run.
    constexpr long kQuietLines = 1000;
    QWidget* const view = lastLine - firstLine > kQuietLines ? ed->viewport() : nullptr;
    const bool wasUpdating = view && view->updatesEnabled();
    if (wasUpdating)
        view->setUpdatesEnabled(false);
    // Styling starts at from. Each SETSTYLINGEX call continues where the previous one ended, so
    // the chunks must be sent in order.
    ed->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, from, 0xFF);
    while (i < n) {
        const auto* nl = static_cast<const uchar8*>(std::memchr(text + i, '\n', size_t(n - i)));
        const qsizetype lineEnd = nl ? qsizetype(nl - text) : n;
        // A line's fold level is the depth at its start. It is a fold header when it ends deeper
        // than it began. For example, "class A {" at depth 0 gets BASE with the header flag, and
        // the line after gets BASE+1.
        const int levelStart = st.depth;
        const qsizetype offset = styles.size();
        styles.resize(offset + (lineEnd - i));
        lex_line(text + i, lineEnd - i, st, styles.data() + offset);
        // The line break byte gets the style of whatever continues past it.
        if (nl)
            styles += char(mode_style(st.mode));
        int level = QsciScintillaBase::SC_FOLDLEVELBASE + levelStart;
        if (st.depth > levelStart)
            level |= QsciScintillaBase::SC_FOLDLEVELHEADERFLAG;
        ed->SendScintilla(QsciScintillaBase::SCI_SETFOLDLEVEL, line, level);
        ++line;
        // The end state is stored on the next line, which is where a later styleText resumes.
        ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line, encode(st));
        i = nl ? lineEnd + 1 : n;
        // Sends the collected styles once the chunk is full, and always after the last line.
        if (styles.size() >= kChunk || i >= n) {
            ed->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, styles.size(),
                              styles.constData());
            styles.clear();
        }
    }
    if (wasUpdating)
        view->setUpdatesEnabled(true);
}

// Runs the same lexing as styleText over a whole array, from Normal at depth 0. Each line break
// byte gets mode_style, as in styleText.
QByteArray JavaLexer::styleBytes(const QByteArray& text) {
    QByteArray styles(text.size(), char(Default));
    const auto* p = reinterpret_cast<const uchar8*>(text.constData());
    const qsizetype n = text.size();
    LexState st;
    qsizetype i = 0;
    while (i < n) {
        const auto* nl = static_cast<const uchar8*>(std::memchr(p + i, '\n', size_t(n - i)));
        const qsizetype lineEnd = nl ? qsizetype(nl - p) : n;
        lex_line(p + i, lineEnd - i, st, styles.data() + i);
        if (nl)
            styles[lineEnd] = char(mode_style(st.mode));
        i = nl ? lineEnd + 1 : n;
    }
    return styles;
}

// Cuts the styles into maximal runs of one style. For example, the styles K K K D S give the runs
// (0, 3, K), (3, 1, D) and (4, 1, S). An empty text gives no runs.
std::vector<JavaLexer::Run> JavaLexer::styleRuns(const QByteArray& text) {
    const QByteArray styles = styleBytes(text);
    std::vector<Run> runs;
    qsizetype i = 0;
    while (i < styles.size()) {
        qsizetype j = i + 1;
        while (j < styles.size() && styles[j] == styles[i])
            ++j;
        runs.push_back(Run{i, j - i, int(styles[i])});
        i = j;
    }
    return runs;
}
