#pragma once

// What every fuzz target shares: the property check, the input as bytes, a UTF-8 reading of
// bytes written from the Unicode table of well-formed sequences (not from the program's code),
// and a scratch folder for the readers that go through real files.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A property that does not hold ends the run; libFuzzer keeps the input that broke it.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "property does not hold: %s (%s:%d)\n", #condition, __FILE__,     \
                         __LINE__);                                                                \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace fuzz {

// The input without a copy; valid for the call only.
inline QByteArray bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The length of the well-formed UTF-8 sequence at p[0..n) (1 to 4), or 0 when the bytes there
// are not one. Table 3-7 of the Unicode standard, row by row.
inline int utf8_sequence(const unsigned char* p, qsizetype n) {
    struct Row {
        unsigned char lo0, hi0, lo1, hi1;
        int length;
    };
    static constexpr Row rows[] = {
        {0x00, 0x7F, 0, 0, 1},       {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
        {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
        {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
    };
    for (const Row& r : rows) {
        if (p[0] < r.lo0 || p[0] > r.hi0)
            continue;
        if (r.length == 1)
            return 1;
        if (n < r.length || p[1] < r.lo1 || p[1] > r.hi1)
            return 0;
        for (int k = 2; k < r.length; ++k) {
            if (p[k] < 0x80 || p[k] > 0xBF)
                return 0;
        }
        return r.length;
    }
    return 0;
}

// The code point of the well-formed sequence of `length` bytes at p.
inline char32_t utf8_code_point(const unsigned char* p, int length) {
    if (length == 1)
        return p[0];
    char32_t c = p[0] & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k)
        c = (c << 6) | (p[k] & 0x3F);
    return c;
}

inline bool is_utf8(const QByteArray& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.constData());
    for (qsizetype i = 0; i < text.size();) {
        const int len = utf8_sequence(p + i, text.size() - i);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

// A folder of the run's own for the readers that read real files; in memory where there is
// /dev/shm, so that a file costs no disk.
inline const QString& scratch_folder() {
    static const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static const QTemporaryDir dir(base + QStringLiteral("/varmo-fuzz-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

} // namespace fuzz
