// Windows-1251 conversion of any bytes: the output is well-formed UTF-8 with one character per
// byte; bytes below 0x80 stay, the letters 0xC0 to 0xFF are А to я, and no other byte becomes
// a character below 0x80 or the replacement character.
#include "editing/cp1251.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray in = fuzz::bytes(data, size);
    const QByteArray out = cp1251_to_utf8(in);
    FUZZ_CHECK(fuzz::is_utf8(out));

    const auto* p = reinterpret_cast<const unsigned char*>(out.constData());
    qsizetype at = 0;
    for (std::size_t i = 0; i < size; ++i) {
        FUZZ_CHECK(at < out.size());
        const int len = fuzz::utf8_sequence(p + at, out.size() - at);
        const char32_t c = fuzz::utf8_code_point(p + at, len);
        const unsigned char b = data[i];
        if (b < 0x80)
            FUZZ_CHECK(c == b);
        else if (b >= 0xC0)
            FUZZ_CHECK(c == 0x410 + char32_t(b - 0xC0));
        else
            FUZZ_CHECK(c >= 0x80 && c != 0xFFFD && c < 0x10000);
        at += len;
    }
    FUZZ_CHECK(at == out.size());
    return 0;
}
