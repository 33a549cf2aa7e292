// The form of a Russian noun after a number, for every message that counts something.
#include "../commands/qt_printers.h"
#include "core/Messages.h"

#include <gtest/gtest.h>
#include <limits>

// The form goes by the last two digits: a number ending in 1 but not 11 takes the first form, one
// ending in 2–4 but not 12–14 takes the second, and any other takes the third, so 111 gives the
// third and 121 the first. Negative numbers go by their digits (-3 gives the second form), and the
// qint64 extremes end in 07 and 08 and give the third form.
TEST(Plural, TheFormFollowsTheLastTwoDigits) {
    const struct {
        qint64 n;
        const char* form;
    } cases[] = {
        {0, "элементов"},
        {1, "элемент"},
        {2, "элемента"},
        {3, "элемента"},
        {4, "элемента"},
        {5, "элементов"},
        {10, "элементов"},
        {11, "элементов"},
        {12, "элементов"},
        {14, "элементов"},
        {15, "элементов"},
        {20, "элементов"},
        {21, "элемент"},
        {22, "элемента"},
        {24, "элемента"},
        {25, "элементов"},
        {100, "элементов"},
        {101, "элемент"},
        {102, "элемента"},
        {111, "элементов"},
        {112, "элементов"},
        {114, "элементов"},
        {121, "элемент"},
        {1001, "элемент"},
        {1011, "элементов"},
        {-1, "элемент"},
        {-3, "элемента"},
        {-11, "элементов"},
        {std::numeric_limits<qint64>::max(), "элементов"}, // ...807
        {std::numeric_limits<qint64>::min(), "элементов"}, // ...808
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(msg::plural(c.n, "элемент", "элемента", "элементов"), QString::fromUtf8(c.form));
        // The text overload gets the number as a string and the forms as one '|'-separated string;
        // for every case both overloads must give the same form.
        EXPECT_EQ(msg::plural(QString::number(c.n), u"элемент|элемента|элементов"),
                  QString::fromUtf8(c.form));
    }
}

// A number as a message's text gives it: with blanks or a sign, longer than any integer, a
// fraction, or no number at all; and forms written short.
TEST(Plural, NumbersAsTextAndShortForms) {
    // Blanks and a sign, including U+2212 minus, are expected to be ignored. A 21-digit number
    // still goes by its last two digits (01 gives the first form, 11 the third), and "2.5" and
    // "1,5" take the second form. "1.", "5x", empty text, a word and a non-ASCII digit take the
    // third. A single form serves every number, and with two forms 7 takes the second.
    const struct {
        const char* number;
        const char* forms;
        const char* form;
    } cases[] = {
        {" 3 ", "символ|символа|символов", "символа"},
        {"+1", "символ|символа|символов", "символ"},
        {"\u22124", "символ|символа|символов", "символа"},
        {"123456789012345678901", "символ|символа|символов", "символ"},
        {"123456789012345678911", "символ|символа|символов", "символов"},
        {"2.5", "символ|символа|символов", "символа"},
        {"1,5", "символ|символа|символов", "символа"},
        {"5x", "символ|символа|символов", "символов"},
        {"1.", "символ|символа|символов", "символов"},
        {"", "символ|символа|символов", "символов"},
        {"много", "символ|символа|символов", "символов"},
        {"\u0663", "символ|символа|символов", "символов"}, // an Arabic-Indic three
        {"5", "раз", "раз"},
        {"1", "строка|строки", "строка"},
        {"7", "строка|строки", "строки"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(msg::plural(QString::fromUtf8(c.number), QString::fromUtf8(c.forms)),
                  QString::fromUtf8(c.form));
    }
}
