// The "Создать" templates and the scratch-file button on a real editor.
#include "core/Messages.h"
#include "core/Shared.h"
#include "support/fakes.h"
#include "templates/TemplateCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

// The scratch file as it must be written: 13 lines, each followed by LF.
const QByteArray scratch_file = "//Шаблон \n"
                                "import java.util.Scanner; \n"
                                "public class first{\n"
                                "   public static void main(String[] args){\n"
                                "\n"
                                "      //Ваш код \n"
                                "      System.out.println(\"Шаблон программы!\");\n"
                                "      //Остановка закрытия окна \n"
                                "      Scanner s = new Scanner(System.in);\n"
                                "      s.nextLine();\n"
                                "   } \n"
                                "}\n"
                                "\n";

// TemplateCommands gets the bench and two callbacks; the counters record how often each callback
// was called.
struct TemplateFixture : ::testing::Test {
    TestBench t;
    int panelShown = 0;
    int browserShown = 0;
    TemplateCommands commands{t.bench, [this] { ++panelShown; }, [this] { ++browserShown; }};

    // Sets the program path and folder the way startup records them, with pr_dir ending in a
    // slash.
    void useProgramFolder(const QString& folder) {
        t.state.pr_path = folder + "/Varmo-mini";
        t.state.pr_dir = folder + "/";
    }
};

} // namespace

TEST_F(TemplateFixture, ReplacingTemplatesKeepTheFileAndAreOneUndoStep) {
    const QByteArray pupil = "class Mine {\n    // работа ученика\n}\n";
    t.setText(pupil);
    t.state.fullfilename = "/home/u/Mine.java";
    t.state.dirfile = "/home/u/";
    t.surface.setCaption("/home/u/Mine.java");
    t.surface.setMessage("Mine.java");

    struct Case {
        void (TemplateCommands::*handler)();
        int lines;
        const char* firstLine;
        int panel;
    };
    // Each row gives a handler, the line count it must produce, its first line, and how often the
    // first callback must run. Only MenuItem46Click calls it.
    const Case cases[] = {
        {&TemplateCommands::MenuItem10Click, 14, "//Шаблон ", 0},
        {&TemplateCommands::MenuItem11Click, 29, "//Шаблон ", 0},
        {&TemplateCommands::MenuItem45Click, 36, "//Шаблон ", 0},
        {&TemplateCommands::MenuItem46Click, 24, "//Требуется сложить два целых числа А и В. ", 1},
        {&TemplateCommands::MenuItem47Click, 18, "//Шаблон ", 0},
    };
    for (const Case& c : cases) {
        panelShown = 0;
        (commands.*c.handler)();
        EXPECT_EQ(t.editor.lineCount(), c.lines);
        EXPECT_EQ(t.editor.line(0), c.firstLine);
        // The last line is empty because the template text ends with a line feed.
        EXPECT_EQ(t.editor.line(c.lines - 1), "");
        EXPECT_EQ(panelShown, c.panel);
        EXPECT_EQ(t.state.fullfilename, "/home/u/Mine.java");
        EXPECT_EQ(t.state.dirfile, "/home/u/");
        EXPECT_EQ(t.surface.caption(), "/home/u/Mine.java");
        EXPECT_EQ(t.surface.message(), "Mine.java");
        // One undo must restore the pupil's text, which is also the starting point for the next
        // case.
        t.editor.undoEdit();
        EXPECT_EQ(t.editor.wholeText(), pupil) << "one undo brings the pupil's text back";
    }
}

TEST_F(TemplateFixture, SumExampleInAnEmptyEditorFillsLinesTwoToEighteen) {
    ASSERT_EQ(t.editor.lineCount(), 0);
    commands.MenuItem84Click();
    // 19 lines: the editor's one empty line, 17 inserted lines (indexes 1 to 17, the last of them
    // empty) and the empty line after the final LF.
    ASSERT_EQ(t.editor.lineCount(), 19);
    EXPECT_EQ(t.editor.line(0), "");
    EXPECT_EQ(t.editor.line(1), "// Сумма двух целых чисел ");
    EXPECT_EQ(t.editor.line(2), "  ");
    EXPECT_EQ(t.editor.line(15), "    }");
    EXPECT_EQ(t.editor.line(16), "}");
    EXPECT_EQ(t.editor.line(17), "");
    EXPECT_EQ(t.editor.line(18), "");
}

TEST_F(TemplateFixture, SumExampleGoesBelowTheCaretLineAsOneUndoStep) {
    const QByteArray before = "a\nb\nc\n";
    t.setText(before);
    t.editor.setCursorPosition(1, 0); // caret on line 2
    commands.MenuItem84Click();
    // "a\nb\nc\n" has four lines, the last one empty. With the caret on "b" (index 1), the 17
    // lines go in at indexes 2 to 18 and "c" moves from index 2 to index 19, giving 21 lines.
    ASSERT_EQ(t.editor.lineCount(), 3 + 17 + 1);
    EXPECT_EQ(t.editor.line(1), "b");
    EXPECT_EQ(t.editor.line(2), "// Сумма двух целых чисел ");
    EXPECT_EQ(t.editor.line(18), "");
    EXPECT_EQ(t.editor.line(19), "c");
    EXPECT_EQ(t.editor.line(20), "");
    t.editor.undoEdit();
    EXPECT_EQ(t.editor.wholeText(), before);
}

TEST_F(TemplateFixture, FirstClickCreatesFirstJavaSecondOpensWhatWasSaved) {
    const QString prog = t.path("prog");
    QDir().mkpath(prog);
    useProgramFolder(prog);
    t.state.filename = "Hello.java";
    t.surface.setCaption("старый заголовок");
    t.setText("class Old {}\n");

    // With no first.java present, the first click writes the scratch text beside the program,
    // loads it and enters the program folder.
    commands.SpeedButton17Click();
    EXPECT_EQ(read_file(prog + "/first.java"), scratch_file);
    EXPECT_EQ(t.editor.wholeText(), scratch_file);
    EXPECT_EQ(t.editor.lineCount(), 13);
    // The file name is pr_dir, which already ends in "/", followed by "/first.java", so the stored
    // path keeps a double slash.
    EXPECT_EQ(t.state.fullfilename, prog + "//first.java");
    EXPECT_EQ(t.state.dirfile, prog + "/");
    EXPECT_EQ(t.state.workdir.path(), QDir(prog).canonicalPath());
    // The message shows state.filename, while the caption is left untouched.
    EXPECT_EQ(t.surface.message(), "Hello.java");
    EXPECT_EQ(t.surface.caption(), "старый заголовок");
    EXPECT_TRUE(t.state.list.isEmpty());

    // The file is rewritten to stand for a saved edit. The second click must open it, not
    // overwrite it.
    write_file(prog + "/first.java", "class first { /* сохранено */ }\n");
    t.setText("что-то другое\n");
    t.state.filename.clear();
    commands.SpeedButton17Click();
    EXPECT_EQ(t.editor.wholeText(), "class first { /* сохранено */ }\n");
    EXPECT_EQ(read_file(prog + "/first.java"), "class first { /* сохранено */ }\n");
    // state.filename was cleared, so the message is now empty.
    EXPECT_EQ(t.surface.message(), "");
    EXPECT_TRUE(t.dialogs.errors.isEmpty());
}

// A read-only program folder: "first.java" cannot be created; an unreadable "first.java" cannot
// be opened. Either way the pupil's text and the current file stay as they were.
TEST_F(TemplateFixture, UnwritableFolderAndUnreadableFileKeepTheTextAsAnUnprivilegedUser) {
    const QString role = as_unprivileged_role();
    if (!role.isEmpty()) {
        const QByteArray pupil = "class Mine {}\n";
        // In "readonly", first.java cannot be created, which gives a write error. In "unreadable",
        // first.java exists but is owner-only, which gives a read error. Both are expected with
        // EACCES.
        for (const QString& folder : {role + "/readonly", role + "/unreadable"}) {
            SCOPED_TRACE(folder.toStdString());
            t.setText(pupil);
            t.state.fullfilename = "/home/u/Mine.java";
            t.state.dirfile = "/home/u/";
            useProgramFolder(folder);
            t.dialogs.errors.clear();
            // Run through the bench, so that the thrown error is shown as a dialog error instead
            // of ending the test.
            t.bench.run([&] { commands.SpeedButton17Click(); });
            ASSERT_EQ(t.dialogs.errors.size(), 1);
            const QString path = folder + "//first.java";
            const QString expected = folder.endsWith("/readonly")
                                         ? msg::cannotWrite(path, msg::reason(EACCES))
                                         : msg::cannotRead(path, msg::reason(EACCES));
            EXPECT_EQ(t.dialogs.errors[0], expected);
            EXPECT_EQ(t.editor.wholeText(), pupil);
            EXPECT_EQ(t.state.fullfilename, "/home/u/Mine.java");
            EXPECT_EQ(t.state.dirfile, "/home/u/");
        }
        // The failed create must not leave an empty first.java behind in the read-only folder.
        EXPECT_FALSE(QFileInfo::exists(role + "/readonly/first.java"));
        return;
    }
    // Parent branch: it builds both folders and the owner-only first.java, then runs this same
    // test again as the unprivileged user.
    QTemporaryDir dir("/tmp/varmo-first-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.path();
    QDir().mkpath(base + "/readonly");
    write_file(base + "/unreadable/first.java", "class first {}\n");
    QFile::setPermissions(base + "/unreadable/first.java", QFile::ReadOwner | QFile::WriteOwner);
    open_folder_to_all(base);
    open_folder_to_all(base + "/readonly");
    open_folder_to_all(base + "/unreadable");
    bool skipped = false;
    const QString failure = run_as_unprivileged(
        "TemplateFixture.UnwritableFolderAndUnreadableFileKeepTheTextAsAnUnprivilegedUser", base,
        &skipped);
    if (skipped)
        GTEST_SKIP() << "needs root and setpriv to switch to an unprivileged user";
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
}

TEST_F(TemplateFixture, ProgramFolderThatCannotBeEnteredChangesNothing) {
    const QString missing = t.path("no such folder");
    useProgramFolder(missing);
    t.setText("class Mine {}\n");
    const QString cwd = t.state.workdir.path();
    t.bench.run([&] { commands.SpeedButton17Click(); });
    ASSERT_EQ(t.dialogs.errors.size(), 1);
    // The message names pr_dir with its trailing slash, and the reason is ENOENT, because the
    // folder does not exist.
    EXPECT_EQ(t.dialogs.errors[0], msg::cannotEnterFolder(missing + "/", msg::reason(ENOENT)));
    EXPECT_EQ(t.editor.wholeText(), "class Mine {}\n");
    // The text and the working folder stay as they were when the program folder cannot be entered.
    EXPECT_EQ(t.state.workdir.path(), cwd);
}
