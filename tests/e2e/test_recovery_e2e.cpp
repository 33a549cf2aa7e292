// The recovery copies with the real program on an X display of its own: text typed by real key
// events, the program killed or its window closed, and the next start offering the text back in
// the bar, which is read and worked over AT-SPI with the keyboard as a screen-reader user does.
#include "recovery/recovery_rules.h"
#include "support/fakes.h"
#include "support/private_display.h"
#include "support/real_tools.h"
#include "support/small_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>

using namespace recovery;

namespace {

// Why these tests cannot run here, or "".
QString cannot_run() {
    if (QStandardPaths::findExecutable("xdotool").isEmpty() ||
        QStandardPaths::findExecutable("Xvfb").isEmpty())
        return QStringLiteral("xdotool and Xvfb are needed");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return QStringLiteral("needs a session bus (dbus-run-session)");
    QProcess probe;
    probe.start("/usr/bin/python3", {"-c", "import pyatspi"});
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        return QStringLiteral("python3-pyatspi is not installed");
    return QString();
}

// The bar's texts as patterns: a copy of `file` (empty: a new text), with `more` waiting after
// it.
QString bar_of(const QString& file, int more = 0) {
    QString text = file.isEmpty() ? QStringLiteral("Несохранённый новый текст")
                                  : QStringLiteral("Несохранённый текст файла ") +
                                        QRegularExpression::escape(file);
    text += QStringLiteral(" от (\\d\\d\\.\\d\\d\\.\\d{4} )?\\d\\d:\\d\\d");
    if (more > 0)
        text += QStringLiteral(" \\(ещё ") + QString::number(more) + QStringLiteral("\\)");
    return text;
}

// The copies in a folder: file name to the copy's header and text.
struct Copy {
    CopyHeader header;
    QByteArray text;
    unsigned mode = 0;
};
QMap<QString, Copy> copies_in(const QString& folder) {
    QMap<QString, Copy> found;
    for (const QString& name : QDir(folder).entryList({"*.copy"}, QDir::Files)) {
        const QByteArray file = read_file(folder + "/" + name);
        const auto parsed = parse_header(file, file.size());
        if (!parsed)
            continue;
        struct stat st {};
        ::stat(QFile::encodeName(folder + "/" + name).constData(), &st);
        found.insert(name, {parsed->header, file.mid(parsed->textOffset), st.st_mode & 07777u});
    }
    return found;
}

// A copy of an editor that is long gone, written by hand.
void put_gone_copy(const QString& folder, const QString& path, const QByteArray& text,
                   const QDateTime& time) {
    CopyHeader h;
    h.path = path;
    h.time = QDateTime::fromSecsSinceEpoch(time.toSecsSinceEpoch(), Qt::UTC);
    h.writer = {"elsewhere", "another-boot", 1, 2, "0000000000000000"};
    h.length = text.size();
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(QFileInfo(folder).path()).constData(), 0700);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    write_file(folder + "/0000000000000000-1.copy", encode_copy(h, text));
    ::chmod(QFile::encodeName(folder + "/0000000000000000-1.copy").constData(), 0600);
}

// One run of the real program on the display, with the accessibility bridge on and its copies
// under `stateHome`.
class Editor {
public:
    Editor(const PrivateDisplay& display, const QString& stateHome, const QStringList& arguments,
           const QString& workingDir = QString())
        : display_(display.name()) {
        QProcessEnvironment env = display.apply(QProcessEnvironment::systemEnvironment());
        env.insert("XDG_STATE_HOME", stateHome);
        env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        env.insert("NO_AT_BRIDGE", "0");
        process_.setProcessEnvironment(env);
        if (!workingDir.isEmpty())
            process_.setWorkingDirectory(workingDir);
        process_.start(VARMO_PROGRAM, arguments);
        if (!process_.waitForStarted())
            return;
        eventually(
            [this] {
                window_ = xdotool(
                    {"search", "--onlyvisible", "--pid", QString::number(process_.processId())});
                return !window_.isEmpty();
            },
            60000);
    }
    ~Editor() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    // The main window's X id; empty when it did not appear.
    const QString& window() const { return window_; }
    qint64 pid() const { return process_.processId(); }
    QProcess& process() { return process_; }

    // Keys and text for the main window, which gets the X focus first (no window manager
    // runs here to give it).
    void keys(const QStringList& keys) {
        xdotool(QStringList{"windowfocus", "--sync", window_, "key", "--delay", "150"} + keys);
        QTest::qWait(300);
    }
    // Only for ASCII: xdotool remaps a key for each letter the keyboard map lacks, and a busy
    // program may read such a key by the next letter's map (the reader's type step makes sure).
    void type(const QString& text) {
        xdotool({"windowfocus", "--sync", window_, "type", "--delay", "80", text});
    }
    // Keys and text for whatever window has the X focus (a dialog of the program).
    void keysInFocus(const QStringList& keys) {
        xdotool(QStringList{"key", "--delay", "150"} + keys);
        QTest::qWait(300);
    }
    void typeInFocus(const QString& text) { xdotool({"type", "--delay", "40", text}); }
    // Ends the program the hard way, as a crash or a power cut does.
    void crash() {
        process_.kill();
        process_.waitForFinished();
    }

    // Runs the bar's reader (tests/e2e/read_recovery_atspi.py) with `steps`; what it printed,
    // or nothing with `why` set.
    std::optional<QJsonObject> read(const QStringList& steps, QString& why) {
        QProcess reader;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        env.insert("VARMO_PID", QString::number(pid()));
        reader.setProcessEnvironment(env);
        reader.start("/usr/bin/python3",
                     QStringList{VARMO_SOURCE_DIR "/tests/e2e/read_recovery_atspi.py", "Varmo-mini",
                                 "Редактор", window_} +
                         steps);
        if (!reader.waitForFinished(240000) || reader.exitCode() != 0) {
            reader.kill();
            reader.waitForFinished();
            why = QString::fromUtf8(reader.readAllStandardError());
            return std::nullopt;
        }
        return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    }

private:
    QString xdotool(const QStringList& arguments) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        p.setProcessEnvironment(env);
        p.start("xdotool", arguments);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput()).section('\n', 0, 0);
    }

    QString display_;
    QProcess process_;
    QString window_;
};

// Runs the reader on `editor`, failing the test with why it could not.
#define READ_BAR(editor, result, ...)                                                              \
    QString why_##result;                                                                          \
    const std::optional<QJsonObject> result = (editor).read({__VA_ARGS__}, why_##result);          \
    ASSERT_TRUE(result.has_value()) << why_##result.toStdString()

QString json(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson());
}

} // namespace

// Text typed in the real program is back after the program was killed after the pause, or its
// window closed at once, in two key presses from the next start: the bar names the file, its
// buttons are read with their captions, reached by Tab and pressed by Space, the bar's next
// text is heard, and a CR LF file comes back with the LF line ends the editor keeps.
TEST(RecoveryE2E, TypedTextComesBackAtTheNextStart) {
    if (const QString why = cannot_run(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QString typed = QStringLiteral(" // Привет, мир: ёлка Ёж щука");
    const QString tail = QStringLiteral(" ok");
    const struct Case {
        const char* what;
        QByteArray file; // empty: no file, a new text
        bool close;      // the window closed at once, else killed after the pause
        QByteArray expected;
    } cases[] = {
        {"a CR LF file, killed", "public class Hello {\r\n}\r\n", false,
         "public class Hello {\n}" + (typed + tail).toUtf8() + "\n"},
        {"a new text, killed", "", false, (typed + tail).toUtf8() + "\n"},
        {"a CR LF file, window closed", "public class Hello {\r\n}\r\n", true,
         "public class Hello {\n}" + (typed + tail).toUtf8() + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PrivateDisplay display;
        ASSERT_FALSE(display.name().isEmpty()) << display.why().toStdString();
        QTemporaryDir dir;
        const QString state = dir.filePath("state");
        const QString folder = state + "/varmo-mini/recovery";
        const QString file = dir.filePath("Hello.java");
        QStringList arguments;
        if (!c.file.isEmpty()) {
            write_file(file, c.file);
            arguments << file;
        }
        {
            Editor first(display, state, arguments, dir.path());
            ASSERT_FALSE(first.window().isEmpty()) << "the main window did not appear";
            READ_BAR(first, focused, "focus-editor", "type=" + typed);
            // The last keys are ASCII, whose keys are in the keyboard map and never go astray:
            // what the copy holds is the text as it was after them.
            first.type(tail);
            if (c.close) {
                // «Файл» → «Закрыть», its last item, at once: no pause to write a copy in.
                first.keys({"F10", "Up", "Return"});
                ASSERT_TRUE(eventually(
                    [&] { return first.process().state() == QProcess::NotRunning; }, 30000));
                EXPECT_EQ(first.process().exitStatus(), QProcess::NormalExit);
            } else {
                ASSERT_TRUE(eventually(
                    [&] {
                        const auto found = copies_in(folder);
                        return found.size() == 1 && found.first().text == c.expected;
                    },
                    30000))
                    << (copies_in(folder).isEmpty() ? "no copy"
                                                    : copies_in(folder).first().text.constData());
                first.crash();
            }
        }
        const auto left = copies_in(folder);
        ASSERT_EQ(left.size(), 1);
        EXPECT_EQ(left.first().text, c.expected);
        EXPECT_EQ(left.first().header.path, c.file.isEmpty() ? QString() : file);
        EXPECT_EQ(left.first().mode, 0600u);
        if (c.file.isEmpty())
            EXPECT_FALSE(QFileInfo::exists(file));
        else
            EXPECT_EQ(read_file(file), c.file);

        // A copy of a gone editor of yesterday waits after it, so that the bar's text changes.
        put_gone_copy(folder, dir.filePath("Old.java"), "class Old {}\n",
                      QDateTime::currentDateTimeUtc().addDays(-1));
        write_file(dir.filePath("expected.txt"), c.expected);
        Editor next(display, state, {}, dir.path());
        ASSERT_FALSE(next.window().isEmpty()) << "the main window did not appear";
        READ_BAR(next, seen, "bar=" + bar_of(c.file.isEmpty() ? "" : "Hello.java", 1),
                 "focus-editor", "press=Восстановить", "text=" + dir.filePath("expected.txt"),
                 "heard=" + bar_of("Old.java"), "press=Удалить копию", "hidden");
        const QJsonObject bar = seen->value("bars").toArray().at(0).toObject();
        EXPECT_EQ(bar.value("label_role").toString(), "label") << json(*seen).toStdString();
        const QJsonArray buttons = bar.value("buttons").toArray();
        ASSERT_EQ(buttons.size(), 2) << json(*seen).toStdString();
        for (int i = 0; i < 2; ++i) {
            const QJsonObject b = buttons.at(i).toObject();
            EXPECT_EQ(b.value("name").toString(), i == 0 ? "Восстановить" : "Удалить копию");
            EXPECT_EQ(b.value("role").toString(), "push button");
            EXPECT_TRUE(b.value("focusable").toBool());
        }
        // From the editor: Ctrl+Tab to the message line, Tab to «Восстановить»; after the
        // restore the focus is back in the editor, and the same way leads on to the other.
        const QJsonArray paths = seen->value("paths").toArray();
        ASSERT_EQ(paths.size(), 2);
        EXPECT_EQ(paths.at(0).toArray(), (QJsonArray{"Сообщения", "Восстановить"}));
        EXPECT_EQ(paths.at(1).toArray(),
                  (QJsonArray{"Сообщения", "Восстановить", "Удалить копию"}));
        EXPECT_FALSE(seen->value("bar_shown").toBool());

        // The restored text is the file's unsaved text: the old copy is gone, a new one holds
        // it, and Ctrl+S writes it to the file, after which no copy is left.
        const auto kept = copies_in(folder);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(kept.first().text, c.expected);
        if (c.file.isEmpty())
            continue;
        next.keys({"ctrl+s"});
        EXPECT_EQ(wait_for(file, c.expected, 30000), c.expected);
        EXPECT_TRUE(eventually([&] { return copies_in(folder).isEmpty(); }, 30000));
    }
}

// A template chosen over unsaved text: the text is offered at once in the same run, and comes
// back.
TEST(RecoveryE2E, ATemplateChosenOverUnsavedTextOffersIt) {
    if (const QString why = cannot_run(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const PrivateDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << display.why().toStdString();
    QTemporaryDir dir;
    const QString file = dir.filePath("Hello.java");
    write_file(file, "public class Hello {\n}\n");
    const QByteArray expected = "public class Hello {\n} // мой код ok\n";
    write_file(dir.filePath("expected.txt"), expected);
    Editor editor(display, dir.filePath("state"), {file}, dir.path());
    ASSERT_FALSE(editor.window().isEmpty()) << "the main window did not appear";
    READ_BAR(editor, focused, "focus-editor", "type=" + QStringLiteral(" // мой код"));
    editor.type(" ok");
    // «Файл» → «Создать» → «Шаблон консольного приложения», its second item, at once.
    editor.keys({"F10", "Down", "Right", "Down", "Return"});
    READ_BAR(editor, seen, "bar=" + bar_of("Hello.java"), "focus-editor", "press=Восстановить",
             "text=" + dir.filePath("expected.txt"));
    EXPECT_EQ(read_file(file), "public class Hello {\n}\n");
}

// After a save, a kill leaves nothing to offer: the next start offers only the copy of an
// editor gone long ago.
TEST(RecoveryE2E, AfterASaveAKillLeavesNothingToOffer) {
    if (const QString why = cannot_run(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const PrivateDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << display.why().toStdString();
    QTemporaryDir dir;
    const QString state = dir.filePath("state");
    const QString folder = state + "/varmo-mini/recovery";
    const QString file = dir.filePath("Hello.java");
    write_file(file, "public class Hello {\n}\n");
    const QByteArray expected = "public class Hello {\n} // сохранено\n";
    {
        Editor editor(display, state, {file}, dir.path());
        ASSERT_FALSE(editor.window().isEmpty()) << "the main window did not appear";
        READ_BAR(editor, focused, "focus-editor", "type=" + QStringLiteral(" // сохранено"));
        ASSERT_TRUE(eventually([&] { return copies_in(folder).size() == 1; }, 30000));
        editor.keys({"ctrl+s"});
        EXPECT_EQ(wait_for(file, expected, 30000), expected);
        EXPECT_TRUE(eventually([&] { return copies_in(folder).isEmpty(); }, 30000));
        editor.crash();
    }
    put_gone_copy(folder, dir.filePath("Old.java"), "class Old {}\n",
                  QDateTime::currentDateTimeUtc().addDays(-1));
    Editor next(display, state, {}, dir.path());
    ASSERT_FALSE(next.window().isEmpty()) << "the main window did not appear";
    READ_BAR(next, seen, "bar=" + bar_of("Old.java"));
}

// Two editors at once: neither offers the other's live copy; once one is killed, the other
// offers its copy at its next look (after it opened a file) and restores it.
TEST(RecoveryE2E, TwoEditorsOfferOnlyTheCopyOfTheOneThatIsGone) {
    if (const QString why = cannot_run(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const PrivateDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << display.why().toStdString();
    QTemporaryDir dir;
    const QString state = dir.filePath("state");
    const QString folder = state + "/varmo-mini/recovery";
    for (const char* name : {"A.java", "B.java", "C.java", "D.java"})
        write_file(dir.filePath(name), "class X {\n}\n");
    // An old copy of an editor gone long ago: each look offers it, so what else a look offers
    // shows in the bar's count.
    put_gone_copy(folder, dir.filePath("Old.java"), "class Old {}\n",
                  QDateTime::currentDateTimeUtc().addDays(-1));
    const QByteArray textB = "class X {\n} // текст B\n";
    write_file(dir.filePath("expected.txt"), textB);
    const auto copy_of = [&](const QString& name) {
        for (const Copy& c : copies_in(folder))
            if (c.header.path == dir.filePath(name))
                return c.text;
        return QByteArray();
    };

    Editor a(display, state, {dir.filePath("A.java")}, dir.path());
    ASSERT_FALSE(a.window().isEmpty()) << "the main window did not appear";
    READ_BAR(a, startA, "bar=" + bar_of("Old.java"), "focus-editor",
             "type=" + QStringLiteral(" // текст A"));
    ASSERT_TRUE(eventually([&] { return copy_of("A.java") == "class X {\n} // текст A\n"; }));

    Editor b(display, state, {dir.filePath("B.java")}, dir.path());
    ASSERT_FALSE(b.window().isEmpty()) << "the main window did not appear";
    // B's first look found A's live copy and did not offer it.
    READ_BAR(b, startB, "bar=" + bar_of("Old.java"), "focus-editor",
             "type=" + QStringLiteral(" // текст B"));
    ASSERT_TRUE(eventually([&] { return copy_of("B.java") == textB; }));

    // A saves and opens another file: its look, while B runs, offers the old copy alone.
    const auto open_in_a = [&](const char* name) {
        a.keys({"ctrl+s"});
        a.keys({"ctrl+o"});
        QTest::qWait(1500); // the file dialog opens and takes the focus
        a.typeInFocus(dir.filePath(name));
        a.keysInFocus({"Return"});
    };
    open_in_a("C.java");
    QTest::qWait(3000); // the look of a handful of files is done long before
    READ_BAR(a, whileBRuns, "bar=" + bar_of("Old.java"));

    b.crash();
    open_in_a("D.java");
    READ_BAR(a, afterB, "bar=" + bar_of("B.java", 1), "focus-editor", "press=Восстановить",
             "text=" + dir.filePath("expected.txt"));
}

// The copy folder on a full 1 MB file system, and on a read-only one: the message line says so,
// and saving the file works as before.
TEST(RecoveryE2E, AFullOrReadOnlyCopyFolderIsSaidAndTheFileStillSaves) {
    if (const QString why = cannot_run(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "full");
        SmallDisk disk;
        if (!disk.mounted())
            GTEST_SKIP() << "mounting a tmpfs needs root";
        const QString folder = disk.path() + "/varmo-mini/recovery";
        QDir().mkpath(folder);
        ::chmod(QFile::encodeName(disk.path() + "/varmo-mini").constData(), 0700);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        if (readOnly) {
            ASSERT_TRUE(disk.remountReadOnly());
        }
        const PrivateDisplay display;
        ASSERT_FALSE(display.name().isEmpty()) << display.why().toStdString();
        QTemporaryDir dir;
        // 2 MB: more than the copy folder holds.
        QByteArray source = "public class Big {\n";
        while (source.size() < 2 * 1024 * 1024)
            source += "    // строка комментария, чтобы файл был побольше\n";
        source += "}\n";
        const QString file = dir.filePath("Big.java");
        write_file(file, source);
        const QString message = QRegularExpression::escape(cannot_write_text(
            readOnly ? "файловая система только для чтения" : "нет места на устройстве"));

        Editor editor(display, disk.path(), {file}, dir.path());
        ASSERT_FALSE(editor.window().isEmpty()) << "the main window did not appear";
        READ_BAR(editor, focused, "focus-editor", "type=" + QStringLiteral(" // ещё"));
        READ_BAR(editor, seen, "message=" + message);
        editor.keys({"ctrl+s"});
        const QByteArray saved = source.chopped(1) + " // ещё\n";
        EXPECT_EQ(wait_for(file, saved, 30000).size(), saved.size());
        EXPECT_TRUE(read_file(file) == saved);
        EXPECT_TRUE(copies_in(folder).isEmpty());
    }
}
