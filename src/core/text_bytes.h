#pragma once

#include <QtGlobal>

// Single bytes and characters of a text that is UTF-8, or bytes that are not UTF-8 yet (a
// Windows-1251 file before conversion).

// A byte of a word as Java has it: a Latin letter, a digit, '_', '$', or any byte of a
// character beyond ASCII (so the letters of every alphabet count, byte by byte). Whole-word
// search, completion, the editor's double-click, the lexer and the source facts all use it.
constexpr bool is_word_byte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c >= 0x80;
}

// Length of the valid UTF-8 sequence of a character above U+007F at p (2 to 4, never past the
// `n` bytes there), or 0 when the bytes there are not one (an ASCII byte, a stray continuation
// byte, an overlong form, a surrogate or a value beyond U+10FFFF).
inline int utf8_length(const unsigned char* p, qsizetype n) {
    const auto cont = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    const unsigned char c = p[0];
    if (c >= 0xC2 && c <= 0xDF)
        return n >= 2 && cont(p[1]) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (n < 3 || !cont(p[1]) || !cont(p[2]))
            return 0;
        if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] > 0x9F))
            return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (n < 4 || !cont(p[1]) || !cont(p[2]) || !cont(p[3]))
            return 0;
        if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}
