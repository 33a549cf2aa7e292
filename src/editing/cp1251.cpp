#include "editing/cp1251.h"

#include <QtEndian>

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// The characters of 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // 0xC0: А ...
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, //
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, //
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // ... Я
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // 0xE0: а ...
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, //
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, //
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // ... я
};

// The UTF-8 form of every byte: its length and its bytes, packed in one word so that each byte
// is written with one store.
struct Utf8 {
    std::uint32_t packed; // the bytes in memory order (little-endian word)
    std::uint32_t length;
};

constexpr std::array<Utf8, 256> make_utf8() {
    std::array<Utf8, 256> out{};
    for (std::uint32_t b = 0; b < 256; ++b) {
        if (b < 0x80) {
            out[b] = Utf8{b, 1};
            continue;
        }
        const std::uint32_t c = kHigh[b - 0x80];
        if (c < 0x800) {
            out[b] = Utf8{(0xC0 | (c >> 6)) | ((0x80 | (c & 0x3F)) << 8), 2};
        } else {
            out[b] = Utf8{(0xE0 | (c >> 12)) | ((0x80 | ((c >> 6) & 0x3F)) << 8) |
                              ((0x80 | (c & 0x3F)) << 16),
                          3};
        }
    }
    return out;
}

constexpr std::array<Utf8, 256> kUtf8 = make_utf8();

} // namespace

QByteArray cp1251_to_utf8(const QByteArray& bytes) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype size = 0;
    for (qsizetype i = 0; i < n; ++i)
        size += kUtf8[in[i]].length;
    if (size == n)
        return bytes;
    // Every character is stored as a whole word; the last one may reach three bytes beyond.
    QByteArray out(size + 3, Qt::Uninitialized);
    char* q = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        const Utf8& u = kUtf8[in[i]];
        // The table's words are in little-endian byte order, as on the machines this runs on.
        static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
        std::memcpy(q, &u.packed, 4);
        q += u.length;
    }
    out.truncate(size);
    return out;
}
