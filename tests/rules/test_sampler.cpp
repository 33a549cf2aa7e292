// The example projects of the template browser: titles, filter and the shape of each text.
#include "templates/catalogue.h"
#include "templates/sampler_unit.h"

#include <gtest/gtest.h>

namespace {

// The titles are listed in the catalogue's order. The filter test refers to them by their index in
// this list.
const QStringList expected_titles = {
    "Демонстрация работы кнопок (Swing, команда Varmo-mini)",
    "Использование адаптеров вместо интерфейсов (Swing, команда Varmo-mini)",
    "Проверка быстродействия компьютера (Benchmark) (Console)",
    "Пример текстового узела в JavaFX (JavaFX) "
    "(https://openjfx.io/javadoc/11/javafx.graphics/javafx/scene/text/Text.html)",
    "Пример swing JLabel. (Swing) (Swing, команда Varmo-mini)",
};

} // namespace

// The titles have to match in content and in order, not only as a set.
TEST(Sampler, TitlesInCatalogueOrder) {
    EXPECT_EQ(sampler::titles(), expected_titles);
}

// The filter is a plain substring that is case sensitive. Regular-expression signs such as ".*",
// "[Swing]", "Swing|Console", "^" and a lone backslash are matched as text, so they find nothing.
// A lone "." finds the two titles that contain a period, t[3] and t[4]. An empty filter keeps
// every title. Lowercase "swing" finds only t[4]. The titles that fit keep their order.
TEST(Sampler, FilterIsALiteralCaseSensitiveSubstring) {
    const QStringList& t = expected_titles;
    struct Case {
        const char* filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"", t},
        {"Swing", {t[0], t[1], t[4]}},
        {"swing", {t[4]}},
        {"JavaFX", {t[3]}},
        {"нигде нет", {}},
        {"кнопок", {t[0]}},
        {"КНОПОК", {}},
        {"(Swing,", {t[0], t[1], t[4]}},
        {"(Swing)", {t[4]}},
        {"JLabel.", {t[4]}},
        {".", {t[3], t[4]}},
        {".*", {}},
        {"[Swing]", {}},
        {"Swing|Console", {}},
        {"^Пример", {}},
        {"(Console)", {t[2]}},
        {"\\", {}},
    };
    // The filter is printed next to a failure, so the case can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(filter_titles(t, QString::fromUtf8(c.filter)), c.expected) << c.filter;
}

// The examples are numbered from 1 to 5. For each one the test checks the exact line count, the
// exact last lines, and fragments found anywhere in the text.
TEST(Sampler, ExamplesKeepClassesTextsAndLineCounts) {
    struct Case {
        int number;
        int lines;
        QByteArrayList holds;
        QByteArrayList tail; // the last lines, exactly
    };
    // The "" at the end of a tail means the list ends in an empty element after the closing brace.
    // In examples 4 and 5 the last lines hold only blanks, and they must be kept exactly, not
    // trimmed.
    const Case cases[] = {
        {1,
         68,
         {"class ButtonDemo implements ActionListener", "new JFrame(\"A Button Example\")",
          "new FlowLayout()", "setSize(300, 100)", "EXIT_ON_CLOSE", "new JButton(\"Первый\")",
          "new JButton(\"Второй\")", "setActionCommand(\"First\")",
          "new JLabel(\"Press a button. Press a button.\")", "\"First button was pressed.\"",
          "\"Second button was pressed. \"", "SwingUtilities.invokeLater", "// Создаём"},
         {"}", ""}},
        {2,
         38,
         {"public class Adapters extends JFrame", "super(\"Adapters\")", "EXIT_ON_CLOSE",
          "class MouseL extends MouseAdapter", "public void mouseClicked(MouseEvent e)",
          "JOptionPane.showMessageDialog(", "\"Нажатие мыши\"", "INFORMATION_MESSAGE",
          "setSize(300, 300)", "setLocation(200, 200)", "SwingUtilities.invokeLater"},
         {"}", ""}},
        {3,
         26,
         {"public class Benchmark", "Math.sqrt(", "10000",
          "System.out.println(\"Проверка быстродействия компьютера\");",
          "System.out.println(\"Ждите...\");", "new DecimalFormat(\"###,###\")", "count / 10",
          "\" циклов за одну секунду\"", "nextLine()"},
         {"}", ""}},
        {4,
         49,
         {"TextExample.java", "public class TextExample extends Application",
          "\"Привет, как дела\"", "setX(50)", "setY(50)", "new Group(", "600, 300",
          "setTitle(\"Sample Application\")", "stage.show()", "launch(args)"},
         {"}", "                ", "                "}},
        {5,
         43,
         {"class SwingDemo", "new JFrame(\"A Simple Swing Program\")", "setSize(400, 100)",
          "setLocation(100, 100)", "EXIT_ON_CLOSE", "\" Swing powers the modern Java GUI.\"",
          "SwingConstants.CENTER", "getContentPane().add(", "setVisible(true)",
          "SwingUtilities.invokeLater"},
         {"}", " ", " "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const QByteArrayList lines = sampler::example_lines(c.number);
        EXPECT_EQ(lines.size(), c.lines);
        // mid takes the last tail.size() lines, so those lines have to equal the tail in order.
        EXPECT_EQ(lines.mid(lines.size() - c.tail.size()), c.tail);
        // Joining the lines with '\n' lets each fragment be looked for in the whole text, whatever
        // line it stands on.
        const QByteArray text = lines.join('\n');
        for (const QByteArray& fragment : c.holds)
            EXPECT_TRUE(text.contains(fragment)) << fragment.toStdString();
    }
    // Example 2 opens with two comment lines: the file name first, then its title.
    EXPECT_EQ(
        sampler::example_lines(2).mid(0, 2),
        QByteArrayList({"// Adapters.java", "// Использование адаптеров вместо интерфейсов"}));
    // Numbers outside 1 to 5 give an empty list.
    EXPECT_TRUE(sampler::example_lines(0).isEmpty());
    EXPECT_TRUE(sampler::example_lines(6).isEmpty());
}
