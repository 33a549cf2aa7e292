// The starting texts of the "Создать" menu, line by line: leading blanks, text, trailing blanks.
#include "templates/code_templates.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Gives one expected template line as a count of leading spaces, its text and a count of trailing
// spaces, so whitespace that matters shows as numbers rather than being hidden inside string
// literals.
struct Row {
    int lead;
    const char* text;
    int trail;
};

// Each row becomes lead spaces, then the text, then trail spaces, in the given order. For example
// {6, "//Ваш код", 1} yields six spaces, the comment and one space. Rows can express spaces only,
// so lines with tabs are checked elsewhere by fragments.
QByteArrayList expand(std::initializer_list<Row> rows) {
    QByteArrayList lines;
    for (const Row& r : rows)
        lines << QByteArray(r.lead, ' ') + QByteArray(r.text) + QByteArray(r.trail, ' ');
    return lines;
}

// Asserts equal counts first, so the indexed loop never reads past either list. Each line is
// compared as std::string so a mismatch prints both texts, labelled with a 1-based line number.
void expect_lines(const QByteArrayList& actual, const QByteArrayList& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual[i].toStdString(), expected[i].toStdString()) << "line " << i + 1;
}

// In this C++ literal, \\n puts a backslash and the letter n into the Java source, so the Java
// string ends in a newline escape. The console template prints this separator twice.
const char rule[] = "System.out.println(\"_________________________________\\n\");";

// Casts the count to int so it compares directly with plain int literals in EXPECT_EQ.
int count_if(const QByteArrayList& lines, const std::function<bool(const QByteArray&)>& f) {
    return int(std::count_if(lines.begin(), lines.end(), f));
}

// Counts only non-empty lines made of whitespace with no tab, so an empty line "" and a line of
// tabs both fail.
bool blank_only(const QByteArray& l) {
    return !l.isEmpty() && l.trimmed().isEmpty() && !l.contains('\t');
}
// True when the line has visible text and ends in a space; blank-only lines never match.
bool text_with_trailing_blank(const QByteArray& l) {
    return !l.trimmed().isEmpty() && l.endsWith(' ');
}

} // namespace

// Checks the whole listing, then looks again at index 4, the first separator line, to fix its
// exact characters.
TEST(CodeTemplates, ConsoleTemplateLineByLine) {
    expect_lines(code_templates::console_lines(),
                 expand({{0, "//Шаблон", 1},
                         {0, "import java.util.Scanner;", 1},
                         {0, "public class Shablon{", 0},
                         {3, "public static void main(String[] args){", 0},
                         {6, rule, 0},
                         {6, "//Ваш код", 1},
                         {6, "System.out.println(\"Шаблон программы!\");", 0},
                         {6, "//Остановка закрытия окна", 1},
                         {6, "Scanner sc_stop = new Scanner(System.in);", 0},
                         {6, rule, 0},
                         {6, "char cr = sc_stop.next().charAt(0);", 0},
                         {3, "}", 1},
                         {0, "}", 0},
                         {0, "", 0}}));
    // 33 underscores, then a backslash and the letter n (two characters).
    EXPECT_TRUE(code_templates::console_lines()[4].contains("\"" + QByteArray(33, '_') + "\\n\""));
}

// Has the same skeleton as the console template, but index 4 is an empty line instead of the
// separator, and a single nextLine() holds the window open.
TEST(CodeTemplates, ScratchTemplateLineByLine) {
    expect_lines(code_templates::scratch_lines(),
                 expand({{0, "//Шаблон", 1},
                         {0, "import java.util.Scanner;", 1},
                         {0, "public class first{", 0},
                         {3, "public static void main(String[] args){", 0},
                         {0, "", 0},
                         {6, "//Ваш код", 1},
                         {6, "System.out.println(\"Шаблон программы!\");", 0},
                         {6, "//Остановка закрытия окна", 1},
                         {6, "Scanner s = new Scanner(System.in);", 0},
                         {6, "s.nextLine();", 0},
                         {3, "}", 1},
                         {0, "}", 0},
                         {0, "", 0}}));
}

// The second row is two spaces and nothing else, so an empty line there would fail the comparison.
TEST(CodeTemplates, SumExampleLineByLine) {
    expect_lines(code_templates::sum_lines(),
                 expand({{0, "// Сумма двух целых чисел", 1},
                         {2, "", 0},
                         {0, "import java.util.Scanner;", 0},
                         {0, "", 0},
                         {0, "public class Sum {", 0},
                         {0, "", 0},
                         {4, "public static void main(String[] args) {", 0},
                         {0, "", 0},
                         {8, "Scanner in = new Scanner(System.in);", 0},
                         {0, "", 0},
                         {8, "int a = in.nextInt();", 1},
                         {8, "int b = in.nextInt();", 0},
                         {0, "", 0},
                         {8, "System.out.println(\"\" + (a+b));", 0},
                         {4, "}", 0},
                         {0, "}", 0},
                         {0, "", 0}}));
}

// The four described templates: line count, the lines the description fixes, and the texts,
// names and numbers they must hold.
TEST(CodeTemplates, DescribedTemplatesKeepTheirShape) {
    // count includes the final empty line, which the loop below requires of every template.
    struct Case {
        const char* name;
        QByteArrayList lines;
        int count;
        QByteArrayList head;  // the first lines, exactly
        QByteArrayList holds; // fragments that must occur somewhere
    };
    // Fragments are matched as written, leading whitespace included: "  import javax.swing.*;"
    // needs its two spaces, and the setSize fragment needs its two tabs.
    const Case cases[] = {
        {"window",
         code_templates::window_lines(),
         29,
         {"//Шаблон "},
         {"  import javax.swing.*;", "import java.awt.*;", "class HelloWorldGUI",
          "private static void createAndShowGUI()", "new JFrame(\"HelloWorldGUI\")",
          "\t\tframe.setSize(150, 200);", "\t\tframe.setLocation(150, 150);", "EXIT_ON_CLOSE",
          "FlowLayout.CENTER", "new JLabel(\"Привет народ!!!\")", "new JLabel(\"HelloWorldGUI\")",
          "setVisible(true)", "SwingUtilities.invokeLater(new Runnable()", "createAndShowGUI();"}},
        {"fx",
         code_templates::fx_lines(),
         36,
         {"//Шаблон ", "import javafx.application.Application;", "import javafx.geometry.Pos;",
          "import javafx.scene.Scene;", "import javafx.scene.control.Label;",
          "import javafx.stage.Stage;"},
         {"public class HelloWorldApplicationFX extends Application", "super.init();",
          "\"Inside init() method! Perform necessary initializations here.\"",
          "public void start(Stage primaryStage)", "new Label(\"Hello World\")", "Pos.CENTER",
          "new Scene(label, 500, 350)", "setTitle(\"Hello World Application\")", "setScene(scene)",
          "show()", "super.stop();",
          "\"Inside stop() method! Destroy resources. Perform Cleanup.\"", "launch(args);"}},
        {"input/output",
         code_templates::input_output_lines(),
         24,
         {"//Требуется сложить два целых числа А и В. ", "import java.util.*;",
          "import java.io.*;"},
         {"public class Main", "PrintWriter pw;", "Scanner sc;", "throws FileNotFoundException",
          "new Main().run();", "new File(\"input.txt\")", "new File(\"output.txt\")",
          "int c = a + b;", "pw.println(", "pw.close();"}},
        {"applet",
         code_templates::applet_lines(),
         18,
         {"//Шаблон ", "/*", " Пример Базового Java-Апплета", "*/"},
         {"import java.applet.Applet;", "import java.awt.Graphics;",
          "<applet code=\"BasicAppletExample\" width=400 height=200>", "</applet>",
          "public class BasicAppletExample extends Applet",
          "drawString(\"This is my First Applet\", 20, 100)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A wrong count returns from the whole test, so the templates after it go unchecked in
        // that run.
        ASSERT_EQ(c.lines.size(), c.count);
        EXPECT_EQ(c.lines.mid(0, c.head.size()), c.head);
        EXPECT_EQ(c.lines.last(), "");
        // Joining with '\n' lets one contains() search every line. A fragment without a newline
        // cannot match across two lines.
        const QByteArray text = c.lines.join('\n');
        for (const QByteArray& fragment : c.holds)
            EXPECT_TRUE(text.contains(fragment)) << fragment.toStdString();
    }
}

// Fixes the window template's whitespace exactly: which lines have tabs, how many end in a blank,
// how many are only spaces, and the deepest indent.
TEST(CodeTemplates, WindowTemplateIndentation) {
    const QByteArrayList lines = code_templates::window_lines();
    // Exactly two lines are indented with two tabs, and they are the size and the position.
    QByteArrayList tabbed;
    for (const QByteArray& l : lines)
        if (l.contains('\t'))
            tabbed << l;
    EXPECT_EQ(tabbed,
              QByteArrayList({"\t\tframe.setSize(150, 200);", "\t\tframe.setLocation(150, 150);"}));
    EXPECT_EQ(count_if(lines, text_with_trailing_blank), 18);
    EXPECT_EQ(count_if(lines, blank_only), 4);
    int widest = 0;
    for (const QByteArray& l : lines)
        if (!l.trimmed().isEmpty())
            widest = std::max(widest, int(l.indexOf(l.trimmed().at(0))));
    EXPECT_EQ(widest, 16);
}

TEST(CodeTemplates, FxTemplateHasFourBlankIndentationAndThreeOverrides) {
    const QByteArrayList lines = code_templates::fx_lines();
    // Counted on trimmed lines, so the three annotations match at any indentation.
    EXPECT_EQ(count_if(lines, [](const QByteArray& l) { return l.trimmed() == "@Override"; }), 3);
    for (const QByteArray& l : lines) {
        // Only lines that start with a space are checked; unindented lines are skipped, and so are
        // tab-indented ones.
        if (!l.trimmed().isEmpty() && l.startsWith(' ')) {
            // indexOf of the trimmed text equals the indent width, since no whitespace prefix can
            // contain text that starts with a non-blank. For example, an eight-space line gives 8
            // % 4 == 0.
            EXPECT_EQ(l.indexOf(l.trimmed()) % 4, 0) << l.toStdString();
        }
    }
}
