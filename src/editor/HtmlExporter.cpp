/*
 * Turns a text into a standalone HTML page. The head holds the escaped title and a style sheet
 * with a class for each lexer style from 1 up. The body is a pre block that follows the lexer's
 * style runs: runs of the Default style are written bare, and every other run is wrapped in a span
 * of its class. Each run, and the title, goes through append_escaped. It copies valid UTF-8
 * sequences, escapes HTML's special characters, and writes the replacement character for invalid
 * bytes and control characters.
 */
#include "editor/HtmlExporter.h"

#include "core/text_bytes.h"
#include "editor/JavaLexer.h"

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD

// Appends the bytes p[0..n) as HTML text.
void append_escaped(QByteArray& out, const unsigned char* p, qsizetype n) {
    // A byte from 0x80 up is taken as a whole UTF-8 sequence. utf8_length gives the sequence's
    // length, or 0 when the bytes there are not valid UTF-8.
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c >= 0x80) {
            const int len = utf8_length(p + i, n - i);
            // C1 control characters (U+0080 to U+009F) have no place in an HTML document.
            if (len == 0 || (len == 2 && c == 0xC2 && p[i + 1] < 0xA0)) {
                out += kReplacement;
                i += len == 0 ? 1 : len;
            } else {
                out.append(reinterpret_cast<const char*>(p + i), len);
                i += len;
            }
            continue;
        }
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        // Quotes are escaped as well, so the same output fits in attribute values, not only in
        // text.
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        case '\t':
        case '\n':
            out += char(c);
            break;
        default:
            // Every other control byte below 0x20, and DEL, becomes the replacement character.
            if (c < 0x20 || c == 0x7F)
                out += kReplacement;
            else
                out += char(c);
        }
        ++i;
    }
}

QByteArray css_colour(const QColor& c) {
    return c.name(QColor::HexRgb).toLatin1();
}

// A lexer instance is needed because defaultFont is not static. Each class sets the colour. It
// sets font weight and slant only where they differ from the Default style's font, and a
// background only where it differs from the Default style's.
QByteArray style_sheet() {
    QByteArray css = "body { font-family: 'Courier New', monospace; font-size: 13px; "
                     "color: #000000; }\n"
                     "pre { font-family: inherit; font-size: inherit; margin: 0; }\n";
    const JavaLexer lexer;
    const QFont plain = lexer.defaultFont(JavaLexer::Default);
    const QColor page = JavaLexer::background(JavaLexer::Default);
    for (int style = 1; style < JavaLexer::StyleCount; ++style) {
        css += ".s" + QByteArray::number(style) +
               " { color: " + css_colour(JavaLexer::foreground(style)) + ";";
        const QFont font = lexer.defaultFont(style);
        if (font.bold() != plain.bold())
            css += font.bold() ? " font-weight: bold;" : " font-weight: normal;";
        if (font.italic() != plain.italic())
            css += font.italic() ? " font-style: italic;" : " font-style: normal;";
        if (JavaLexer::background(style) != page)
            css += " background-color: " + css_colour(JavaLexer::background(style)) + ";";
        css += " }\n";
    }
    return css;
}

} // namespace

QByteArray export_html(const QByteArray& text, const QString& title) {
    QByteArray out;
    // The reservation only guesses the size: the text, half as much again for escapes, and 1024
    // bytes for the head. QByteArray still grows past it when needed.
    out.reserve(text.size() + text.size() / 2 + 1024);
    const QByteArray escapedTitle = [&] {
        const QByteArray t = title.toUtf8();
        QByteArray e;
        append_escaped(e, reinterpret_cast<const unsigned char*>(t.constData()), t.size());
        return e;
    }();
    out += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + escapedTitle +
           "</title>\n<style>\n" + style_sheet() + "</style>\n</head>\n<body>\n<pre>\n";
    const auto* p = reinterpret_cast<const unsigned char*>(text.constData());
    for (const JavaLexer::Run& run : JavaLexer::styleRuns(text)) {
        if (run.style == JavaLexer::Default) {
            append_escaped(out, p + run.start, run.length);
            continue;
        }
        out += "<span class=\"s" + QByteArray::number(run.style) + "\">";
        append_escaped(out, p + run.start, run.length);
        out += "</span>";
    }
    out += "</pre>\n</body>\n</html>\n";
    return out;
}
