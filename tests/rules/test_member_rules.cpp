// The member list's rules: the completion frames spoken with the helper, where a completion
// begins in a line, narrowing and what accepting an entry puts in.
#include "checker/check_rules.h"
#include "checker/member_rules.h"

#include <gtest/gtest.h>

namespace {

// The bytes are written most significant first, through quint32 so a negative value keeps its
// two's-complement bits; be32(9) is 00 00 00 09 and be32(-1) is four 0xFF bytes.
QByteArray be32(qint32 v) {
    QByteArray b(4, '\0');
    b[0] = char(quint32(v) >> 24);
    b[1] = char(quint32(v) >> 16);
    b[2] = char(quint32(v) >> 8);
    b[3] = char(quint32(v));
    return b;
}

// The prefix is the byte count, not the character count, so field("Ж.java") starts with be32(7),
// because Ж takes two UTF-8 bytes.
QByteArray field(const QByteArray& bytes) {
    return be32(qint32(bytes.size())) + bytes;
}

// The shown text is set to the name, and every other field keeps MemberEntry's default.
MemberEntry entry(const QString& name, const QString& kind, int parameters) {
    MemberEntry e;
    e.name = name;
    e.shown = name;
    e.kind = kind;
    e.parameters = parameters;
    return e;
}

} // namespace

// The expected frame is the body length, then 'M', the id, four length-prefixed fields, the place
// 23, and the true flag as be32(1). The outer prefix counts only the body's bytes, not its own
// four.
TEST(MemberRules, RequestFrameIsLengthKindFieldsPlaceAndScope) {
    const QByteArray text = "class Ж { void f() { s. } }\n";
    const QByteArray body = "M" + be32(9) + field("/tmp/Урок") + field("/usr/share/openjfx") +
                            field("Ж.java") + field(text) + be32(23) + be32(1);
    EXPECT_EQ(member_request(9, "/tmp/Урок", "/usr/share/openjfx", "Ж.java", text, 23, true),
              be32(qint32(body.size())) + body);
}

TEST(MemberRules, AnswerFrameTakenAndRead) {
    QByteArray body = "M" + be32(4) + be32(2);
    body += field("println") + field("println(String) : void") + field("M") + be32(1);
    body += field("длина") + field("длина : int") + field("F") + be32(-1);
    // Two zero bytes after the frame stand for the start of a following frame, and
    // take_helper_frame is expected to remove only the whole first frame. broken starts true so
    // that the test sees it cleared.
    QByteArray buffer = be32(qint32(body.size())) + body + QByteArray("\0\0", 2);
    bool broken = true;
    const auto frame = take_helper_frame(buffer, broken);
    ASSERT_TRUE(frame.has_value());
    EXPECT_FALSE(broken);
    EXPECT_EQ(frame->kind, kMemberFrame);
    EXPECT_EQ(buffer, QByteArray("\0\0", 2));
    // The answer body is the id, the entry count, then for each entry its name, shown text and
    // kind fields and a parameter count; the field entry carries -1.
    const auto answer = read_member_answer(frame->body);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->id, 4);
    ASSERT_EQ(answer->entries.size(), 2);
    EXPECT_EQ(answer->entries[0].shown, "println(String) : void");
    EXPECT_EQ(answer->entries[0].parameters, 1);
    EXPECT_EQ(answer->entries[1].name, "длина");
    EXPECT_EQ(answer->entries[1].kind, "F");
    EXPECT_EQ(answer->entries[1].parameters, -1);

    // Cut short, or a nameless entry: not an answer.
    EXPECT_FALSE(read_member_answer(frame->body.left(frame->body.size() - 3)).has_value());
    // One entry whose name field has length zero; the test expects the whole answer refused.
    EXPECT_FALSE(
        read_member_answer(be32(1) + be32(1) + field("") + field("x") + field("M") + be32(0))
            .has_value());
}

// start is a byte offset into the line. For "        счёт." it is 17: 8 blanks, plus 8 bytes for
// four two-byte letters, plus the dot. none marks lines where no completion is offered, as after a
// number's dot or inside a number.
TEST(MemberRules, WhereACompletionBegins) {
    struct Case {
        QByteArray line;
        qsizetype start;
        bool afterDot;
        bool none;
    };
    const Case cases[] = {
        {"        System.out.", 19, true, false},
        {"        System.out.pri", 19, true, false},
        {"        s . ne", 12, true, false},
        {"        \"abc\".", 14, true, false},
        {"        foo(1).", 15, true, false},
        {"        x1.", 11, true, false},
        {"        счёт.", 17, true, false},
        {"        double d = 1.", 21, true, true},
        {"        double d = 2.5.", 23, true, true},
        {"        int x = 0x1F.", 21, true, true},
        {"        int x = 12", 16, false, true},
        {"        int above = 1; ab", 23, false, false},
        {"", 0, false, false},
        {"list", 0, false, false},
    };
    for (const Case& c : cases) {
        const CompletionPlace place = completion_place(c.line);
        EXPECT_EQ(place.start, c.start) << c.line.constData();
        EXPECT_EQ(place.afterDot, c.afterDot) << c.line.constData();
        EXPECT_EQ(place.none, c.none) << c.line.constData();
    }
}

// The results are indices into entries, kept in the list's own order. "p" also matches "PI"
// because case is ignored, and an empty prefix keeps all five entries.
TEST(MemberRules, NarrowingIgnoresCaseAndKeepsOrder) {
    const QList<MemberEntry> entries = {entry("print", "M", 1), entry("printf", "M", 2),
                                        entry("println", "M", 0), entry("PI", "F", -1),
                                        entry("equals", "M", 1)};
    EXPECT_EQ(narrow_members(entries, "pri"), QList<int>({0, 1, 2}));
    EXPECT_EQ(narrow_members(entries, "PRINTL"), QList<int>({2}));
    EXPECT_EQ(narrow_members(entries, "p"), QList<int>({0, 1, 2, 3}));
    EXPECT_EQ(narrow_members(entries, ""), QList<int>({0, 1, 2, 3, 4}));
    EXPECT_TRUE(narrow_members(entries, "x").isEmpty());
}

// caret is a byte offset within text. An entry with parameters puts it inside the brackets (8),
// one with 0 parameters puts it after ")" (9), and "счёт" puts it at 8, its byte length.
TEST(MemberRules, AcceptingPutsTheNameAndBracketsWithTheCaretPlaced) {
    struct Case {
        MemberEntry entry;
        QByteArray text;
        int caret;
    };
    const Case cases[] = {
        {entry("println", "M", 1), "println()", 8}, {entry("println", "M", 0), "println()", 9},
        {entry("length", "F", -1), "length", 6},    {entry("Scanner", "C", -1), "Scanner", 7},
        {entry("счёт", "V", -1), "счёт", 8},
    };
    for (const Case& c : cases) {
        const MemberInsertion insertion = member_insertion(c.entry);
        EXPECT_EQ(insertion.text, c.text);
        EXPECT_EQ(insertion.caret, c.caret) << c.text.constData();
    }
}
