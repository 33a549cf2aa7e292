#include "editing/cp1251.h"
#include "editing/editing_rules.h"
#include "editing/snippets.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// A line as leading blanks, text and trailing blanks.
struct L {
    int lead;
    const char* text;
    int trail;
};

QByteArray line(const L& l) {
    return QByteArray(l.lead, ' ') + QByteArray(l.text) + QByteArray(l.trail, ' ');
}

struct Expected {
    HandlerId handler;
    char place; // 'A', 'B' or 'C'
    std::vector<L> lines;
};

// The snippets of the "Вставить" menu in menu order.
const std::vector<Expected> kExpected = {
    {cmd::MenuItem99Click, 'C', {{0, "/*", 0}, {3, "", 0}, {0, "*/", 0}}},
    {cmd::MenuItem80Click, 'B', {{0, "import java.util.Scanner;", 0}, {3, "", 0}}},
    {cmd::MenuItem95Click, 'B', {{0, "import java.util.ArrayList;", 0}, {3, "", 0}}},
    {cmd::MenuItem82Click, 'A', {{0, "public class first{  }", 0}, {3, "", 0}}},
    {cmd::MenuItem79Click, 'A', {{2, "public static void main(String[] args){ }", 0}, {3, "", 0}}},
    {cmd::MenuItem81Click, 'A', {{4, "Scanner s = new Scanner(System.in);", 0}, {3, "", 0}}},
    {cmd::MenuItem83Click, 'A', {{4, "System.out.println(\"Шаблон программы!\");", 0}, {3, "", 0}}},
    {cmd::MenuItem85Click,
     'A',
     {{0, "int num1 = 6;", 0},
      {0, "int num2 = 4;", 0},
      {0, "if(num1>num2){", 0},
      {4, "System.out.println(\"Первое число больше второго\");", 0},
      {0, "}", 0}}},
    {cmd::MenuItem86Click,
     'A',
     {{0, "int num1 = 6;", 0},
      {0, "int num2 = 4;", 0},
      {0, "if(num1>num2){", 0},
      {4, "System.out.println(\"Первое число больше второго\");", 0},
      {0, "}", 0},
      {0, "else{", 1},
      {4, "System.out.println(\"Первое число меньше второго\");", 0},
      {0, "}", 1}}},
    {cmd::MenuItem87Click,
     'A',
     {{0, "int num1 = 6;", 0},
      {0, "int num2 = 8;", 0},
      {0, "if(num1>num2){", 0},
      {4, "System.out.println(\"Первое число больше второго\");", 0},
      {0, "}", 0},
      {0, "else if(num1<num2){", 1},
      {4, "System.out.println(\"Первое число меньше второго\");", 0},
      {0, "}", 1},
      {0, "else{", 2},
      {4, "System.out.println(\"Числа равны\");", 1},
      {0, "}", 1}}},
    {cmd::MenuItem88Click,
     'A',
     {{0, "int num = 8;", 0},
      {0, "int num2 = 8;", 0},
      {0, "switch(num){", 0},
      {0, "", 0},
      {0, "case 1:", 1},
      {4, "System.out.println(\"число равно 1\");", 1},
      {4, "break;", 0},
      {0, "case 8:", 0},
      {4, "System.out.println(\"число равно 8\");", 0},
      {4, "num++;", 1},
      {4, "break;", 1},
      {0, "case 9:", 1},
      {4, "System.out.println(\"число равно 9\");", 0},
      {4, "break;", 1},
      {0, "default:", 1},
      {4, "System.out.println(\"число не равно 1, 8, 9\");", 1},
      {0, "}", 1}}},
    {cmd::MenuItem89Click,
     'A',
     {{0, "int num = 8;", 0},
      {0, "for (int i = 1; i < 9; i++){", 1},
      {4, R"(System.out.printf("Квадрат числа %d равен %d \n", i, i * i);)", 1},
      {0, "}", 1}}},
    {cmd::MenuItem90Click,
     'A',
     {{0, "int j = 7;", 0},
      {0, "while (j > 0){", 1},
      {1, "", 0},
      {4, "System.out.println(j);", 0},
      {4, "j--;", 1},
      {0, "}", 1}}},
    {cmd::MenuItem91Click,
     'A',
     {{0, "int j = 7;", 0},
      {0, "do{", 0},
      {4, "System.out.println(j);", 0},
      {4, "j--;", 0},
      {0, "}while (j > 0);", 0}}},
    {cmd::MenuItem92Click,
     'C',
     {{0, "int[] nums2 = new int[5];   // массив из 5 чисел", 0}, {3, "", 0}}},
    {cmd::MenuItem93Click, 'C', {{0, "int[] nums = new int[] { 1, 2, 3, 5 };", 1}, {3, "", 0}}},
    {cmd::MenuItem94Click,
     'C',
     {{0, "int[][][] nums3 = new int[2][3][4]; //Объявление трехмерного массива", 1}, {3, "", 0}}},
    {cmd::MenuItem96Click,
     'C',
     {{0, "ArrayList<String> people = new ArrayList<String>();", 0},
      {2, "// добавим в список ряд элементов", 0},
      {2, "people.add(\"Tom\");", 0}}},
    {cmd::MenuItem97Click,
     'C',
     {{0, "StringBuffer strBuffer = new StringBuffer(\"hello\");", 0},
      {2, "// Метод append() добавляет подстроку в конец StringBuffer", 0},
      {2, "strBuffer.append(\" world\");", 0},
      {2, "System.out.println(strBuffer.toString()); // hello world", 0}}},
};

char place_letter(SnippetPlace p) {
    switch (p) {
    case SnippetPlace::BelowCaret:
        return 'A';
    case SnippetPlace::SecondLine:
        return 'B';
    case SnippetPlace::TwoBelowCaret:
        return 'C';
    }
    return '?';
}

} // namespace

TEST(SnippetTable, EveryItemHasItsExactLinesAndPlaceInMenuOrder) {
    const QList<Snippet>& table = snippet_table();
    ASSERT_EQ(size_t(table.size()), kExpected.size());
    for (size_t i = 0; i < kExpected.size(); ++i) {
        const Expected& e = kExpected[i];
        const Snippet& s = table[qsizetype(i)];
        EXPECT_STREQ(s.handler.text(), e.handler.text());
        EXPECT_EQ(place_letter(s.place), e.place) << e.handler.text();
        QByteArrayList lines;
        for (const L& l : e.lines)
            lines << line(l);
        EXPECT_EQ(s.lines, lines) << e.handler.text();
    }
}

TEST(SnippetTable, NoTabsAndTheBackslashIsTwoCharacters) {
    for (const Snippet& s : snippet_table()) {
        for (const QByteArray& l : s.lines) {
            EXPECT_FALSE(l.contains('\t')) << s.handler.text();
            EXPECT_FALSE(l.contains('\n')) << s.handler.text();
        }
    }
    const Snippet& forLoop = snippet_table()[11];
    ASSERT_EQ(forLoop.handler, cmd::MenuItem89Click);
    EXPECT_TRUE(forLoop.lines[2].contains(QByteArray("%d \\n\"")));
}

TEST(Cp1251, KnownBytesBecomeTheirCharacters) {
    struct Case {
        QByteArray in;
        QString out;
    } cases[] = {
        {"", ""},
        {"Hello, world! 0123 {}[]();\n\t~", "Hello, world! 0123 {}[]();\n\t~"},
        {"\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
        {"\xC0\xDF\xE0\xFF", "АЯая"},
        {"\xA8\xB8", "Ёё"},
        {"\xB9", QString(QChar(0x2116))},
        {"\x98", QString(QChar(0x0098))},
        {"\x88", QString(QChar(0x20AC))},
        {"\xA0\xAD", QString(QChar(0x00A0)) + QChar(0x00AD)},
        {"\x80\x81\x8A\x90\x99\xA5\xB4", "ЂЃЉђ™Ґґ"},
        {QByteArray("a\0b", 3), QString::fromUtf8("a\0b", 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp1251_to_utf8(c.in), c.out.toUtf8()) << c.in.toHex().constData();
}

TEST(Cp1251, SignsTakeThreeBytesAndLettersTwo) {
    EXPECT_EQ(cp1251_to_utf8("\xB9"), QByteArray("\xE2\x84\x96"));
    EXPECT_EQ(cp1251_to_utf8("\x98"), QByteArray("\xC2\x98"));
    EXPECT_EQ(cp1251_to_utf8("\xE0"), QByteArray("\xD0\xB0"));
}

TEST(Cp1251, AlreadyUtf8TextIsGarbledLetterByLetter) {
    // "Да" in UTF-8 is four bytes, each read as a character of its own.
    const QByteArray utf8 = QStringLiteral("Да").toUtf8();
    EXPECT_EQ(QString::fromUtf8(cp1251_to_utf8(utf8)), QStringLiteral("Р”Р°"));
}

TEST(Cp1251, AgreesWithIconvOnEveryAssignedByte) {
    const QString iconv = QStandardPaths::findExecutable(QStringLiteral("iconv"));
    if (iconv.isEmpty())
        GTEST_SKIP() << "iconv not installed";
    QByteArray all;
    for (int c = 1; c <= 0xFF; ++c) {
        if (c != 0x98)
            all += char(c);
    }
    QProcess p;
    p.start(iconv, {QStringLiteral("-f"), QStringLiteral("CP1251"), QStringLiteral("-t"),
                    QStringLiteral("UTF-8")});
    ASSERT_TRUE(p.waitForStarted());
    p.write(all);
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished());
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    EXPECT_EQ(cp1251_to_utf8(all), p.readAllStandardOutput());
}

TEST(PanelFiles, FollowTheFolderOfTheCurrentFile) {
    struct Case {
        QString fullfilename;
        QString input; // empty: no folder
    } cases[] = {
        {"", ""},
        {"/home/u/Main.java", "/home/u/input.txt"},
        {"/Main.java", "/input.txt"},
        {"/home/u/мои программы/А.java", "/home/u/мои программы/input.txt"},
    };
    for (const Case& c : cases) {
        const QString folder = editing::panelFolder(c.fullfilename);
        if (c.input.isEmpty()) {
            EXPECT_TRUE(folder.isEmpty());
            continue;
        }
        EXPECT_EQ(editing::panelFile(folder, "input.txt"), c.input);
    }
}

TEST(PanelFiles, MemoTextAndLines) {
    struct Case {
        QString text;
        QByteArrayList lines;
    } cases[] = {
        {"", {}},
        {"5 7", {"5 7"}},
        {"1\n2", {"1", "2"}},
        {"а\n\nб", {"а", "", "б"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editing::memoLines(c.text), c.lines);
        EXPECT_EQ(editing::memoText(c.lines), c.text);
    }
    EXPECT_EQ(editing::memoLines("a\r\nb\r\n"), (QByteArrayList{"a", "b"}));
}

TEST(ExportTexts, Exact) {
    EXPECT_EQ(editing::exportFailed(), QStringLiteral("Ошибка при сохранении файла"));
    EXPECT_EQ(editing::htmlTitle(), QStringLiteral("File_export_html"));
    EXPECT_EQ(editing::htmlFirstName(), QStringLiteral("File_export_html"));
    EXPECT_EQ(editing::htmlFilterName(), QStringLiteral("Файлы (*.html)"));
    EXPECT_EQ(editing::htmlSuffix(), QStringLiteral("html"));
}
