// The HTML export of any bytes: a well-formed UTF-8 document whose <pre> holds only escaped
// text and the lexer's <span class="sN"> tags; unescaped, it gives back the source text with
// U+FFFD where the source was not UTF-8 and for control characters other than tab and line
// feed. The title goes the same way.
#include "editor/HtmlExporter.h"
#include "editor/JavaLexer.h"
#include "fuzz_support.h"

#include <QApplication>

namespace {

// What the text should read as in the page, worked out from the Unicode table.
QByteArray shown(const QByteArray& text) {
    QByteArray out;
    const auto* p = reinterpret_cast<const unsigned char*>(text.constData());
    for (qsizetype i = 0; i < text.size();) {
        const int len = fuzz::utf8_sequence(p + i, text.size() - i);
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        const char32_t c = fuzz::utf8_code_point(p + i, len);
        const bool control = (c < 0x20 && c != '\t' && c != '\n') || (c >= 0x7F && c <= 0x9F);
        if (control)
            out += "\xEF\xBF\xBD";
        else
            out.append(text.constData() + i, len);
        i += len;
    }
    return out;
}

// Reads escaped HTML text back; with `tags`, the lexer's span tags are allowed and dropped.
// Anything else that HTML would read as markup fails the property.
QByteArray unescape(const QByteArray& html, bool tags) {
    static const struct {
        const char* entity;
        char c;
    } entities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
    QByteArray out;
    bool inSpan = false;
    for (qsizetype i = 0; i < html.size();) {
        const char c = html[i];
        if (c == '&') {
            bool known = false;
            for (const auto& e : entities) {
                if (html.mid(i, qsizetype(qstrlen(e.entity))) == e.entity) {
                    out += e.c;
                    i += qsizetype(qstrlen(e.entity));
                    known = true;
                    break;
                }
            }
            FUZZ_CHECK(known);
            continue;
        }
        if (c == '<') {
            FUZZ_CHECK(tags);
            if (html.mid(i, 7) == "</span>") {
                FUZZ_CHECK(inSpan);
                inSpan = false;
                i += 7;
                continue;
            }
            FUZZ_CHECK(!inSpan && html.mid(i, 14) == "<span class=\"s" && i + 16 < html.size());
            const char style = html[i + 14];
            FUZZ_CHECK(style >= '1' && style < char('0' + JavaLexer::StyleCount));
            FUZZ_CHECK(html.mid(i + 15, 2) == "\">");
            FUZZ_CHECK(i + 17 < html.size() && html[i + 17] != '<'); // no empty span
            inSpan = true;
            i += 17;
            continue;
        }
        FUZZ_CHECK(c != '>' && c != '"' && c != '\'');
        out += c;
        ++i;
    }
    FUZZ_CHECK(!inSpan);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The page's colours come from the editor's lexer, which needs the application's palette.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text = fuzz::bytes(data, size);
    // The file's name is the title: a name, so the first line's first 40 bytes.
    const qsizetype lineEnd = text.indexOf('\n');
    const QString title =
        QString::fromUtf8(text.left(std::min<qsizetype>(lineEnd < 0 ? 40 : lineEnd, 40)));
    const QByteArray page = export_html(text, title);
    FUZZ_CHECK(fuzz::is_utf8(page));

    const QByteArray head = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    const QByteArray bodyStart = "</style>\n</head>\n<body>\n<pre>\n";
    const QByteArray tail = "</pre>\n</body>\n</html>\n";
    FUZZ_CHECK(page.startsWith(head) && page.endsWith(tail));
    const qsizetype titleEnd = page.indexOf("</title>", head.size());
    FUZZ_CHECK(titleEnd >= 0);
    FUZZ_CHECK(unescape(page.mid(head.size(), titleEnd - head.size()), false) ==
               shown(title.toUtf8()));
    const qsizetype body = page.indexOf(bodyStart, titleEnd);
    FUZZ_CHECK(body >= 0);
    const qsizetype from = body + bodyStart.size();
    FUZZ_CHECK(unescape(page.mid(from, page.size() - tail.size() - from), true) == shown(text));
    return 0;
}
