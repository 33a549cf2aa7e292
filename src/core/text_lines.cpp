/*
 * Splits raw bytes into lines and joins them back with LF. A CR or CR LF ending comes back as LF.
 */
#include "core/text_lines.h"

QByteArrayList split_lines(const QByteArray& text) {
    QByteArrayList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    const char* p = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == '\n' || p[i] == '\r') {
            lines.append(text.mid(start, i - start));
            // CR LF counts as one break: the LF is skipped so that it does not make an empty line.
            if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    // Text ending in a break adds no empty line, and empty text gives no lines. "\n" gives one
    // empty line.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QByteArray join_lines(const QByteArrayList& lines) {
    qsizetype size = 0;
    for (const QByteArray& l : lines)
        size += l.size() + 1;
    QByteArray out;
    out.reserve(size);
    for (const QByteArray& l : lines) {
        out += l;
        out += '\n';
    }
    return out;
}
