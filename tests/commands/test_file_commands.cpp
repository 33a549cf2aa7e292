/*
 * Tests the open, save, save-as and close handlers of FileCommands, with dialog answers queued in
 * advance and every question recorded. Files runs a member handler through the bench and counts
 * calls of the close callback. Open loads the chosen file with CRLF turned into LF and makes it
 * current: fullfilename, caption and dirfile. Save writes to fullfilename or asks for a name;
 * save-as writes under a new name but keeps the caption and dirfile. Every run of open rebuilds
 * dirfile from fullfilename, even when it is cancelled or fails, and each dialog proposes the name
 * from its own last use.
 */
#include "qt_printers.h"

#include "app/FileCommands.h"
#include "core/Messages.h"
#include "support/fakes.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// The open and save filter names differ in the case of the word java, and each is checked exactly.
const QString openFilter = QStringLiteral("Файлы Java (*.java)");
const QString saveFilter = QStringLiteral("Файлы java (*.java)");

struct Files {
    TestBench t;
    int closed = 0;
    // Declared after closed, so the callback can count into it.
    FileCommands commands{t.bench, [this] { ++closed; }};

    // Takes a pointer to a FileCommands member handler and wraps the call in a lambda for the
    // bench.
    void run(void (FileCommands::*handler)()) {
        t.bench.run([&] { (commands.*handler)(); });
    }
};

} // namespace

// The second name holds quotes, an apostrophe, $ and ; in a subfolder, with a Cyrillic file name.
// Open asks once with no proposed name, sets fullfilename and caption to the path and dirfile to
// its folder plus a slash, and leaves workdir unchanged.
TEST(Open, ChosenFileBecomesTheCurrentFile) {
    for (const char* name : {"A.java", "my \"q\" it's $x;y/Класс.java"}) {
        SCOPED_TRACE(name);
        Files f;
        const QString path = f.t.path(QString::fromUtf8(name));
        write_file(path, "class A {\r\n}\r\n");
        f.t.setText("old text\n");
        f.t.dialogs.answers.push_back(path);
        const QString cwd = f.t.state.workdir.path();
        f.run(&FileCommands::SpeedButton4Click);

        EXPECT_TRUE(f.t.dialogs.errors.isEmpty());
        ASSERT_EQ(f.t.dialogs.questions.size(), 1);
        const auto& q = f.t.dialogs.questions.at(0);
        EXPECT_EQ(q.kind, QStringLiteral("open"));
        EXPECT_EQ(q.filterName, openFilter);
        EXPECT_EQ(q.pattern, QStringLiteral("*.java"));
        EXPECT_EQ(q.proposed, QString());
        EXPECT_EQ(f.t.editor.wholeText(), QByteArray("class A {\n}\n"));
        EXPECT_EQ(f.t.state.fullfilename, path);
        EXPECT_EQ(f.t.surface.caption(), path);
        EXPECT_EQ(f.t.state.dirfile, QFileInfo(path).path() + QStringLiteral("/"));
        EXPECT_EQ(f.t.state.workdir.path(), cwd) << "open does not enter the folder";
    }
}

// A cancelled open keeps the text, fullfilename and caption, even when the caption and
// fullfilename disagree. dirfile is rebuilt anyway: /home/u/new/A.java gives /home/u/new/.
TEST(Open, CancelKeepsEverythingButRecomputesDirfile) {
    Files f;
    f.t.state.fullfilename = QStringLiteral("/home/u/new/A.java");
    f.t.state.dirfile = QStringLiteral("/home/u/old/");
    f.t.surface.setCaption(QStringLiteral("/home/u/old/A.java"));
    f.t.setText("text\n");
    f.run(&FileCommands::SpeedButton4Click);

    EXPECT_EQ(f.t.dialogs.questions.size(), 1);
    EXPECT_EQ(f.t.state.dirfile, QStringLiteral("/home/u/new/"));
    EXPECT_EQ(f.t.state.fullfilename, QStringLiteral("/home/u/new/A.java"));
    EXPECT_EQ(f.t.surface.caption(), QStringLiteral("/home/u/old/A.java"));
    EXPECT_EQ(f.t.editor.wholeText(), QByteArray("text\n"));
}

// /home/u/A.java gives /home/u/. An empty name and a name without a folder both give /, and a file
// at the root gives //.
TEST(Open, DirfileOfPathsWithoutFolder) {
    struct Case {
        QString fullfilename;
        QString dirfile;
    } cases[] = {{"", "/"}, {"A.java", "/"}, {"/A.java", "//"}, {"/home/u/A.java", "/home/u/"}};
    for (const Case& c : cases) {
        Files f;
        f.t.state.fullfilename = c.fullfilename;
        f.run(&FileCommands::SpeedButton4Click);
        EXPECT_EQ(f.t.state.dirfile, c.dirfile) << c.fullfilename.toStdString();
    }
}

// A missing file and a folder named folder.java fail with the reason msg::reason gives for ENOENT
// and EISDIR. The editor, fullfilename and caption keep their values, yet dirfile is still
// rebuilt, so /elsewhere/ becomes /home/u/.
TEST(Open, UnreadableFileChangesNothingAndIsReported) {
    Files f;
    QDir().mkpath(f.t.path(QStringLiteral("folder.java")));
    struct Case {
        QString path;
        QString reason;
    } cases[] = {
        {f.t.path(QStringLiteral("missing.java")), msg::reason(ENOENT)},
        {f.t.path(QStringLiteral("folder.java")), msg::reason(EISDIR)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The same Files serves both cases, so errors from the previous pass are cleared first.
        f.t.dialogs.errors.clear();
        f.t.state.fullfilename = QStringLiteral("/home/u/A.java");
        f.t.state.dirfile = QStringLiteral("/elsewhere/");
        f.t.surface.setCaption(QStringLiteral("/home/u/A.java"));
        f.t.setText("kept\n");
        f.t.dialogs.answers.push_back(c.path);
        f.run(&FileCommands::SpeedButton4Click);

        EXPECT_EQ(f.t.dialogs.errors, QStringList{msg::cannotRead(c.path, c.reason)});
        EXPECT_EQ(f.t.state.fullfilename, QStringLiteral("/home/u/A.java"));
        EXPECT_EQ(f.t.surface.caption(), QStringLiteral("/home/u/A.java"));
        EXPECT_EQ(f.t.editor.wholeText(), QByteArray("kept\n"));
        EXPECT_EQ(f.t.state.dirfile, QStringLiteral("/home/u/"));
    }
}

// With a current file, save writes without a dialog, replaces the longer old contents, adds a
// final newline and leaves dirfile alone.
TEST(Save, WithCurrentFileOverwritesWithoutAsking) {
    Files f;
    f.t.state.fullfilename = f.t.path(QStringLiteral("A.java"));
    write_file(f.t.state.fullfilename, "old contents that are longer\n");
    f.t.state.dirfile = QStringLiteral("/kept/");
    f.t.setText("class A {}");
    f.run(&FileCommands::SpeedButton7Click);

    EXPECT_TRUE(f.t.dialogs.questions.isEmpty());
    EXPECT_EQ(read_file(f.t.state.fullfilename), QByteArray("class A {}\n"));
    EXPECT_EQ(f.t.state.dirfile, QStringLiteral("/kept/"));
    EXPECT_EQ(f.t.surface.caption(), QStringLiteral("Varmo"));
}

// Without a current file, save asks with the save filter and default suffix java. With no queued
// answer it counts as cancelled and writes nothing. A second run with an answer writes there and
// makes that path current.
TEST(Save, WithoutCurrentFileAsksForAName) {
    Files f;
    f.t.setText("class A {}\n");
    f.run(&FileCommands::SpeedButton7Click);
    ASSERT_EQ(f.t.dialogs.questions.size(), 1);
    const auto& q = f.t.dialogs.questions.at(0);
    EXPECT_EQ(q.kind, QStringLiteral("save"));
    EXPECT_EQ(q.filterName, saveFilter);
    EXPECT_EQ(q.pattern, QStringLiteral("*.java"));
    EXPECT_EQ(q.defaultSuffix, QStringLiteral("java"));
    EXPECT_TRUE(f.t.state.fullfilename.isEmpty()) << "cancelled";
    EXPECT_TRUE(QDir(f.t.dir.path()).isEmpty());

    const QString path = f.t.path(QStringLiteral("Новый файл.java"));
    f.t.dialogs.answers.push_back(path);
    f.run(&FileCommands::SpeedButton7Click);
    EXPECT_EQ(f.t.state.fullfilename, path);
    EXPECT_EQ(read_file(path), QByteArray("class A {}\n"));
    EXPECT_EQ(f.t.surface.caption(), QStringLiteral("Varmo"));
    EXPECT_TRUE(f.t.dialogs.errors.isEmpty());
}

// Neither a file directly in /proc nor one in a missing folder under it can be written. Each gives
// one error beginning with cannotWrite for that path; the reason after it is left unchecked.
TEST(Save, FailureIsReported) {
    for (const QString& path :
         {QStringLiteral("/proc/A.java"), QStringLiteral("/proc/varmo-no-such-folder/A.java")}) {
        Files f;
        f.t.state.fullfilename = path;
        f.t.setText("class A {}\n");
        f.run(&FileCommands::SpeedButton7Click);
        ASSERT_EQ(f.t.dialogs.errors.size(), 1);
        EXPECT_TRUE(f.t.dialogs.errors.at(0).startsWith(msg::cannotWrite(path, QString())))
            << f.t.dialogs.errors.at(0).toStdString();
    }
}

// Without a current file the proposal is the selected text plus .java, or just .java when nothing
// is selected. Positions 6 to 14 cover Урок in UTF-8, two bytes per letter. With a current file, a
// dialog used for the first time proposes nothing.
TEST(SaveAs, ProposedName) {
    struct Case {
        const char* why;
        QString fullfilename;
        QByteArray text;
        int selectFrom, selectTo; // on line 0; equal: no selection
        QString proposed;
    } cases[] = {
        {"no file, word selected", "", "class Main {}\n", 6, 10, "Main.java"},
        {"no file, nothing selected", "", "class Main {}\n", 0, 0, ".java"},
        {"no file, Cyrillic selected", "", "class Урок {}\n", 6, 14, "Урок.java"},
        {"current file, dialog never used", "/home/u/A.java", "class Main {}\n", 6, 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Files f;
        f.t.state.fullfilename = c.fullfilename;
        f.t.setText(c.text);
        // Equal ends mean no selection is made.
        if (c.selectFrom != c.selectTo)
            f.t.editor.SendScintilla(QsciScintilla::SCI_SETSEL, c.selectFrom, c.selectTo);
        f.run(&FileCommands::BitBtn5Click);
        ASSERT_EQ(f.t.dialogs.questions.size(), 1);
        const auto& q = f.t.dialogs.questions.at(0);
        EXPECT_EQ(q.kind, QStringLiteral("save"));
        EXPECT_EQ(q.filterName, saveFilter);
        EXPECT_EQ(q.defaultSuffix, QStringLiteral("java"));
        EXPECT_EQ(q.proposed, c.proposed);
        EXPECT_EQ(f.t.state.fullfilename, c.fullfilename) << "cancelled: unchanged";
    }
}

// Save-as writes to the new path and makes it current but leaves the caption, dirfile and the old
// file untouched. The folder name containing ; and $ is used as given.
TEST(SaveAs, SavesUnderTheNewNameAndKeepsCaptionAndDirfile) {
    Files f;
    const QString old = f.t.path(QStringLiteral("old/A.java"));
    write_file(old, "old\n");
    f.t.state.fullfilename = old;
    f.t.state.dirfile = f.t.path(QStringLiteral("old/"));
    f.t.surface.setCaption(old);
    f.t.setText("class B {}\n");
    const QString path = f.t.path(QStringLiteral("new; $dir/B.java"));
    QDir().mkpath(QFileInfo(path).path());
    f.t.dialogs.answers.push_back(path);
    f.run(&FileCommands::BitBtn5Click);

    EXPECT_TRUE(f.t.dialogs.errors.isEmpty());
    EXPECT_EQ(f.t.state.fullfilename, path);
    EXPECT_EQ(read_file(path), QByteArray("class B {}\n"));
    EXPECT_EQ(read_file(old), QByteArray("old\n"));
    EXPECT_EQ(f.t.surface.caption(), old);
    EXPECT_EQ(f.t.state.dirfile, f.t.path(QStringLiteral("old/")));

    // A later open cancelled moves dirfile to the new file's folder.
    f.run(&FileCommands::SpeedButton4Click);
    EXPECT_EQ(f.t.state.dirfile, QFileInfo(path).path() + QStringLiteral("/"));
}

// When the save-as write fails, the error is reported, yet fullfilename already holds the new
// path.
TEST(SaveAs, FailedWriteIsReportedWithTheNewPathKept) {
    Files f;
    f.t.state.fullfilename = f.t.path(QStringLiteral("A.java"));
    f.t.setText("class A {}\n");
    const QString path = QStringLiteral("/proc/varmo-no-such-folder/B.java");
    f.t.dialogs.answers.push_back(path);
    f.run(&FileCommands::BitBtn5Click);
    ASSERT_EQ(f.t.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.t.dialogs.errors.at(0).startsWith(msg::cannotWrite(path, QString())));
    EXPECT_EQ(f.t.state.fullfilename, path);
}

// Open and save-as remember names separately, and each proposes the last path answered in its own
// dialog. Saving without a file uses the save dialog's memory, so the final save-as proposes C.
// Cancelled dialogs leave the memory as it was.
TEST(FileDialogs, EachRemembersTheNameOfItsLastUse) {
    Files f;
    const QString a = f.t.path(QStringLiteral("A.java"));
    const QString b = f.t.path(QStringLiteral("B.java"));
    const QString c = f.t.path(QStringLiteral("C.java"));
    write_file(a, "class A {}\n");
    f.t.setText("class Sel {}\n");

    f.t.dialogs.answers.push_back(a);
    f.run(&FileCommands::SpeedButton4Click); // open A
    f.t.dialogs.answers.push_back(b);
    f.run(&FileCommands::BitBtn5Click);      // save as B
    f.run(&FileCommands::SpeedButton4Click); // open, cancelled
    f.run(&FileCommands::BitBtn5Click);      // save as, cancelled
    f.t.state.fullfilename.clear();
    f.t.dialogs.answers.push_back(c);
    f.run(&FileCommands::SpeedButton7Click); // save without file: C
    f.run(&FileCommands::BitBtn5Click);      // save as with current file, cancelled

    // Each question is recorded as kind:proposed, in the order asked.
    QStringList proposed;
    for (const auto& q : f.t.dialogs.questions)
        proposed << q.kind + QLatin1Char(':') + q.proposed;
    EXPECT_EQ(proposed,
              (QStringList{"open:", "save:", "open:" + a, "save:" + b, "save:" + b, "save:" + c}));
    EXPECT_TRUE(f.t.dialogs.errors.isEmpty());
}

// A proposal made from the selection is remembered even though that dialog was cancelled, so the
// later save-as with a current file shows Main.java.
TEST(SaveAs, ProposalFromTheSelectionStaysAfterCancel) {
    Files f;
    f.t.setText("class Main {}\n");
    f.t.editor.SendScintilla(QsciScintilla::SCI_SETSEL, 6, 10);
    f.run(&FileCommands::BitBtn5Click); // proposes Main.java, cancelled
    f.t.state.fullfilename = QStringLiteral("/home/u/A.java");
    f.run(&FileCommands::BitBtn5Click); // the dialog shows what it held last
    ASSERT_EQ(f.t.dialogs.questions.size(), 2);
    EXPECT_EQ(f.t.dialogs.questions.at(1).proposed, QStringLiteral("Main.java"));
}

// addHandlers registers all three file handlers and the close item. Closing calls the callback
// once and asks nothing, even with unsaved text.
TEST(Close, ClosesTheMainWindow) {
    Files f;
    f.t.setText("unsaved\n");
    HandlerMap handlers;
    f.commands.addHandlers(handlers);
    for (HandlerId name : {cmd::SpeedButton4Click, cmd::SpeedButton7Click, cmd::BitBtn5Click})
        EXPECT_TRUE(handlers.contains(name)) << name;
    ASSERT_TRUE(handlers.contains(cmd::MenuItem9Click));
    f.t.bench.run(handlers.value(cmd::MenuItem9Click));
    EXPECT_EQ(f.closed, 1);
    EXPECT_TRUE(f.t.dialogs.questions.isEmpty()) << "no question about unsaved text";
}
