// Opening the help documents with a fake browser and a fake desktop opener on a PATH that hides
// any real Chromium, through the real launcher.
#include "about/HelpCommands.h"
#include "about/help_rules.h"
#include "core/Messages.h"
#include "core/PlatformError.h"
#include "core/ProcessLauncher.h"
#include "core/Shared.h"
#include "support/real_tools.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

// The program in prog/ with both documents in prog/doc, fake programs in bin/ and PATH set to
// bin/ alone for the time of the test.
struct HelpFixture : ::testing::Test {
    TestBench t;
    QWidget window;
    // A real launcher parented to the window, so the help documents are opened by starting the
    // scripts fake() writes into bin/, not recorded by the bench's fake launcher.
    ProcessLauncher launcher{&window};
    Workbench bench{t.state, t.editor, t.surface, launcher, t.dialogs};
    HelpCommands commands{bench, nullptr, nullptr};
    // PATH is saved when the member is initialised, before the constructor body replaces it, and
    // the destructor puts it back for later tests.
    QByteArray savedPath = qgetenv("PATH");
    QString record = t.path("record.txt");

    HelpFixture() {
        t.state.pr_path = t.path("prog/Varmo-mini");
        t.state.pr_dir = t.path("prog") + "/";
        write_file(t.path("prog/doc/") + help::kCheatSheet, "%PDF-1.4\n");
        write_file(t.path("prog/doc/") + help::kJlinkCommands, "%PDF-1.4\n");
        QDir().mkpath(t.path("bin"));
        // With bin/ as the only PATH entry, only programs made by fake() can be found; with none
        // made, every start fails with ENOENT.
        qputenv("PATH", QFile::encodeName(t.path("bin")));
    }
    ~HelpFixture() override { qputenv("PATH", savedPath); }

    // A fake program that records its folder and words, then ends with `status`.
    void fake(const QString& name, int status, const QByteArray& before = {}) {
        const QString path = t.path("bin/" + name);
        // The script appends one line "name|cwd|arguments" to record; `before` runs first, for
        // example a sleep that keeps the opener alive.
        write_file(path, "#!/bin/sh\n" + before + "printf '%s|%s|%s\\n' \"" + name.toUtf8() +
                             "\" \"$PWD\" \"$*\" >> '" + QFile::encodeName(record) + "'\nexit " +
                             QByteArray::number(status) + "\n");
        // Without the owner's execute bit the launcher could not run the script.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The expected record line: programs are started in prog/doc and receive the bare document
    // name as their only argument.
    QByteArray recorded(const QString& name, const char* document) const {
        return name.toUtf8() + "|" + QFile::encodeName(t.path("prog/doc")) + "|" + document + "\n";
    }
    // Detached starts record a moment later: the record is complete with its line end.
    QByteArray waitForRecord() const { return wait_for(record, "\n", 5000); }
};

} // namespace

TEST_F(HelpFixture, OnlyChromiumOpensTheDocumentsTheWizardButtonReportsChromiumBrowser) {
    fake("chromium", 0);
    t.surface.setMessage("старое");
    // chromium-browser is missing, so the menu command falls back to chromium, shows the document
    // name on the message line and moves the working folder to prog/doc.
    bench.run([&] { commands.MenuItem105Click(); });
    EXPECT_TRUE(t.dialogs.errors.isEmpty()) << t.dialogs.errors.join("\n").toStdString();
    EXPECT_EQ(waitForRecord(), recorded("chromium", help::kJlinkCommands));
    EXPECT_EQ(t.surface.message(), help::kJlinkCommands);
    EXPECT_EQ(t.state.workdir.path(), QDir(t.path("prog/doc")).canonicalPath());

    // The runtime wizard's button: one attempt, the message line untouched.
    t.surface.setMessage("старое");
    // Attempts::Single tries only the first browser, chromium-browser, so the error names it with
    // ENOENT even though chromium exists, and the message line keeps its text.
    bench.run([&] { help::open_document(bench, help::kJlinkCommands, help::Attempts::Single); });
    ASSERT_EQ(t.dialogs.errors.size(), 1);
    EXPECT_EQ(t.dialogs.errors[0], msg::cannotStart("chromium-browser", msg::reason(ENOENT)));
    EXPECT_EQ(t.surface.message(), "старое");
}

TEST_F(HelpFixture, ChromiumBrowserComesFirst) {
    fake("chromium-browser", 0);
    fake("chromium", 0);
    bench.run([&] { commands.MenuItem98Click(); });
    EXPECT_EQ(waitForRecord(), recorded("chromium-browser", help::kCheatSheet));
    EXPECT_EQ(t.surface.message(), help::kCheatSheet);
}

TEST_F(HelpFixture, NeitherBrowserTheDesktopOpenerOpensItWithoutBlocking) {
    // The half-second sleep keeps xdg-open running while running() is checked, which shows that
    // the command returned before the opener ended.
    fake("xdg-open", 0, "/bin/sleep 0.5\n");
    bench.run([&] { commands.MenuItem98Click(); });
    EXPECT_EQ(commands.desktopOpener().running(), 1) << "the command does not wait";
    QSignalSpy ended(&commands.desktopOpener(), &DesktopOpener::finished);
    ASSERT_TRUE(ended.wait(10000));
    // The first argument of finished is the opener's exit status.
    EXPECT_EQ(ended.at(0).at(0).toInt(), 0);
    EXPECT_TRUE(t.dialogs.errors.isEmpty()) << t.dialogs.errors.join("\n").toStdString();
    EXPECT_EQ(read_file(record), recorded("xdg-open", help::kCheatSheet));
    EXPECT_EQ(t.surface.message(), help::kCheatSheet);
}

TEST_F(HelpFixture, DesktopOpenerEndingWithThreeIsReportedNamingTheDocument) {
    fake("xdg-open", 3);
    QSignalSpy ended(&commands.desktopOpener(), &DesktopOpener::finished);
    bench.run([&] { commands.MenuItem105Click(); });
    // No error right after the command: a failing exit status is reported only when finished
    // arrives.
    EXPECT_TRUE(t.dialogs.errors.isEmpty());
    ASSERT_TRUE(ended.wait(10000));
    ASSERT_EQ(t.dialogs.errors.size(), 1);
    EXPECT_EQ(t.dialogs.errors[0], help::viewer_failed(help::kJlinkCommands, 3));
    EXPECT_TRUE(t.dialogs.errors[0].contains("«jlink_command.pdf»"));
    EXPECT_TRUE(t.dialogs.errors[0].contains("3"));
}

TEST_F(HelpFixture, NothingToStartReportsTheBrowsersFailure) {
    t.surface.setMessage("старое");
    // With bin/ empty nothing can start; the single error names chromium, the last entry of
    // browsers(), while the message line still shows the document.
    bench.run([&] { commands.MenuItem98Click(); });
    ASSERT_EQ(t.dialogs.errors.size(), 1);
    EXPECT_EQ(t.dialogs.errors[0], msg::cannotStart("chromium", msg::reason(ENOENT)));
    EXPECT_EQ(t.surface.message(), help::kCheatSheet);
}

TEST_F(HelpFixture, WithoutTheDocFolderNothingHappens) {
    fake("chromium-browser", 0);
    QDir(t.path("prog/doc")).removeRecursively();
    const QString cwd = t.state.workdir.path();
    t.surface.setMessage("старое");
    bench.run([&] { commands.MenuItem98Click(); });
    bench.run([&] { commands.MenuItem105Click(); });
    bench.run([&] { help::open_document(bench, help::kJlinkCommands, help::Attempts::Single); });
    // Gives any detached start time to write the record before its absence is checked.
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(record));
    EXPECT_TRUE(t.dialogs.errors.isEmpty());
    EXPECT_EQ(t.surface.message(), "старое");
    EXPECT_EQ(t.state.workdir.path(), cwd);
}

TEST(HelpRules, DocumentPlaces) {
    // The second argument is a separator; the document sits in doc/ next to the program file, and
    // browsers() lists the order in which browsers are tried.
    EXPECT_EQ(help::document_path("/opt/edu/Varmo-mini", "/", "jlink_command.pdf"),
              "/opt/edu/doc/jlink_command.pdf");
    EXPECT_EQ(help::document_folder("/opt/edu/Varmo-mini"), "/opt/edu/doc/");
    EXPECT_EQ(help::browsers(), QStringList({"chromium-browser", "chromium"}));
}
