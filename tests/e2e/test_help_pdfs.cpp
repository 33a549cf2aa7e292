// The two help documents made at build time: read back with poppler's tools, Cyrillic with
// embedded fonts; every Java example of the cheat sheet compiles.
#include "about/help_rules.h"
#include "e2e/java_tools.h"
#include "support/fakes.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

QString doc_path(const char* name) {
    return QFileInfo(VARMO_PROGRAM).absolutePath() + "/doc/" + name;
}

QString tool_output(const QString& tool, const QStringList& arguments) {
    QProcess p;
    p.start(tool, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(HelpPdfs, HoldTheirRussianHeadingsWithEmbeddedFonts) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "needs poppler-utils";
    struct Case {
        const char* file;
        QStringList headings;
    };
    const Case cases[] = {
        {help::kCheatSheet,
         {"Шпаргалка по базовой Java", "Типы данных", "Операторы", "Строки", "Массивы",
          "Условия и циклы", "Методы", "Классы и объекты", "Исключения",
          "Ввод с клавиатуры и вывод на консоль"}},
        {help::kJlinkCommands,
         {"Команды jdeps и jlink", "Шаг 1. jdeps: какие модули нужны программе",
          "Шаг 2. jlink: сборка своей среды выполнения", "Как запустить программу с новой средой",
          "Частые ошибки"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString pdf = doc_path(c.file);
        ASSERT_TRUE(QFileInfo::exists(pdf));
        // A page break is a form feed at the start of the page's first line.
        const QStringList lines =
            tool_output("pdftotext", {pdf, "-"}).replace('\f', '\n').split('\n');
        for (const QString& heading : c.headings)
            EXPECT_TRUE(lines.contains(heading)) << heading.toStdString();
        // pdffonts: a header of two lines, then one font a line with "emb" as "yes".
        const QStringList fonts = tool_output("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts);
        ASSERT_GT(fonts.size(), 2);
        for (const QString& font : fonts.mid(2))
            EXPECT_TRUE(font.contains(QRegularExpression("\\s(yes)\\s+(yes|no)\\s+(yes|no)\\s")))
                << font.toStdString();
    }
}

TEST(HelpPdfs, EveryJavaExampleOfTheCheatSheetCompiles) {
    if (QStandardPaths::findExecutable("javac").isEmpty())
        GTEST_SKIP() << "no JDK";
    const QString text =
        QString::fromUtf8(read_file(VARMO_SOURCE_DIR "/share/doc-src/Java-CheatSheet_Edureka1.md"));
    const QRegularExpression block("```java\\n(.*?)```",
                                   QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression publicClass("public class (\\w+)");
    int examples = 0;
    for (const QRegularExpressionMatch& m : block.globalMatch(text)) {
        ++examples;
        const QString source = m.captured(1);
        const QString cls = publicClass.match(source).captured(1);
        ASSERT_FALSE(cls.isEmpty()) << source.toStdString();
        SCOPED_TRACE(cls.toStdString());
        TestBench t;
        const java_tools::Result r =
            java_tools::compile(t.dir.path(), cls + ".java", source.toUtf8());
        EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
        EXPECT_FALSE(r.output.contains("warning")) << r.output.toStdString();
    }
    // One example for each of the nine topics.
    EXPECT_EQ(examples, 9);
}
