// The recovery copies kept for the real editor: when a copy is written, kept and dropped, how
// a copy is offered and restored, and what a full or read-only folder does.
#include "app/FileCommands.h"
#include "core/Shared.h"
#include "recovery/RecoveryBar.h"
#include "recovery/RecoveryKeeper.h"
#include "support/fakes.h"
#include "support/real_tools.h"
#include "support/small_disk.h"
#include "templates/TemplateCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace recovery;

namespace {

// Counts what the message line was told.
class CountingSurface : public PlainSurface {
public:
    void setMessage(const QString& text) override {
        messages << text;
        PlainSurface::setMessage(text);
    }
    QStringList messages;
};

// The editor of a TestBench with a keeper whose copies go into `folder`.
struct Kept {
    explicit Kept(const QString& copies = QString())
        : folder(copies.isEmpty() ? t.path("state/varmo-mini/recovery") : copies),
          keeper(
              t.state, t.editor, surface, nullptr, [](QWidget*) {}, folder) {
        files.addHandlers(handlers);
        templates.addHandlers(handlers);
        keeper.watchCommands(handlers, {cmd::SpeedButton4Click, cmd::MenuItem10Click},
                             {cmd::SpeedButton4Click, cmd::SpeedButton7Click});
    }
    // Runs the queued jobs and their answers (twice: an answer may queue a job).
    void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            keeper.flush();
        }
    }
    QStringList copies() const {
        return QDir(folder).entryList({"*.copy"}, QDir::Files | QDir::System, QDir::Name);
    }
    QByteArray textOf(const QString& name) const {
        const QByteArray file = read_file(folder + "/" + name);
        const auto parsed = parse_header(file, file.size());
        return parsed ? file.mid(parsed->textOffset) : QByteArray("(damaged)");
    }
    void type(const QByteArray& text) {
        const qsizetype at = t.editor.byteLength();
        t.editor.replaceRange(at, at, text);
    }
    void save() { handlers.value(cmd::SpeedButton7Click)(); }
    void open(const QString& path) {
        t.dialogs.answers.push_back(path);
        handlers.value(cmd::SpeedButton4Click)();
    }
    void consoleTemplate() { handlers.value(cmd::MenuItem10Click)(); }

    TestBench t;
    CountingSurface surface;
    QString folder;
    RecoveryKeeper keeper;
    FileCommands files{t.bench, [] {}};
    TemplateCommands templates{t.bench, [] {}, [] {}};
    HandlerMap handlers;
};

// A copy of a gone editor, written by hand.
void put_copy(const QString& folder, const QString& name, const QString& path,
              const QByteArray& text, const QDateTime& time) {
    CopyHeader h;
    h.path = path;
    h.time = QDateTime::fromSecsSinceEpoch(time.toSecsSinceEpoch(), Qt::UTC);
    h.writer = {"host", "boot", 1, 2, "gone"};
    h.length = text.size();
    QDir().mkpath(folder);
    write_file(folder + "/" + name, encode_copy(h, text));
    ::chmod(QFile::encodeName(folder + "/" + name), 0600);
}

} // namespace

// The text is compared with the file as «Сохранить» writes it: an untouched CR LF file has no
// copy; an edit has one, an edit undone or a save drops it.
TEST(RecoveryKeeper, ACopyLivesWhileTheTextDiffersFromTheFile) {
    Kept k;
    const QString path = k.t.path("A.java");
    write_file(path, "class A {\r\n}\r\n");
    k.open(path);
    EXPECT_EQ(k.t.state.fullfilename, path);
    EXPECT_FALSE(k.keeper.modified());
    k.keeper.checkpoint();
    k.settle();
    EXPECT_TRUE(k.copies().isEmpty());

    k.type("\n// Привет");
    EXPECT_TRUE(k.keeper.modified());
    k.keeper.checkpoint();
    k.settle();
    ASSERT_EQ(k.copies().size(), 1);
    EXPECT_EQ(k.textOf(k.copies().first()), "class A {\n}\n// Привет\n");

    // Equal to the file again: the copy goes.
    k.t.editor.undoEdit();
    k.keeper.checkpoint();
    k.settle();
    EXPECT_TRUE(k.copies().isEmpty());

    k.type("\nint x;");
    k.keeper.checkpoint();
    k.settle();
    ASSERT_EQ(k.copies().size(), 1);
    k.save();
    k.settle();
    EXPECT_TRUE(k.copies().isEmpty());
    EXPECT_EQ(read_file(path), "class A {\n}\nint x;\n");
    EXPECT_FALSE(k.keeper.modified());
}

// A text replaced without saving (by a template) is kept and offered; «Восстановить» brings it
// back as one undo step.
TEST(RecoveryKeeper, TextReplacedWithoutSavingIsOfferedAndRestored) {
    Kept k;
    k.type("Привет, мир");
    k.consoleTemplate();
    const QByteArray templateText = k.t.editor.wholeText();
    k.settle();
    ASSERT_EQ(k.keeper.offers().size(), 1);
    ASSERT_TRUE(k.keeper.bar());
    EXPECT_FALSE(k.keeper.bar()->isHidden());
    EXPECT_EQ(k.keeper.bar()->text(),
              bar_text(k.keeper.offers().first().header, 0, QDateTime::currentDateTime()));
    EXPECT_TRUE(k.keeper.bar()->text().startsWith("Несохранённый новый текст от "));
    EXPECT_EQ(k.keeper.bar()->restoreButton().accessibleName(), "Восстановить");
    EXPECT_EQ(k.keeper.bar()->deleteButton().accessibleName(), "Удалить копию");

    k.keeper.bar()->restoreButton().click();
    k.settle();
    EXPECT_EQ(k.t.editor.wholeText(), "Привет, мир\n");
    // The template's text, unsaved as well, is kept and offered in its turn; the restored text
    // has a copy of its own.
    ASSERT_EQ(k.keeper.offers().size(), 1);
    EXPECT_EQ(k.textOf(k.keeper.offers().first().name), templateText);
    EXPECT_EQ(k.copies().size(), 2);
    k.t.editor.undoEdit();
    EXPECT_EQ(k.t.editor.wholeText(), templateText);
}

// Copies of gone editors, newest first; «Удалить копию» shows the next; a copy whose file is
// gone restores with that path as the current file, and a save writes it there.
TEST(RecoveryKeeper, OffersNewestFirstAndRestoresAsTheFile) {
    Kept k;
    const QString hello = k.t.path("Hello.java");
    write_file(hello, "class Hello {}\n");
    const QString lost = k.t.path("sub/Lost.java");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    put_copy(k.folder, "gone-1.copy", lost, "class Lost {}\n", now.addSecs(-7200));
    put_copy(k.folder, "gone-2.copy", hello, "class Hello { int x; }\n", now.addSecs(60));
    put_copy(k.folder, "gone-3.copy", hello, "old\n", now.addDays(-40));
    k.keeper.lookForCopies(true);
    k.settle();
    ASSERT_EQ(k.keeper.offers().size(), 2);
    EXPECT_TRUE(k.keeper.bar()->text().startsWith("Несохранённый текст файла Hello.java от "));
    EXPECT_TRUE(k.keeper.bar()->text().endsWith(" (ещё 1)"));
    EXPECT_FALSE(QFileInfo::exists(k.folder + "/gone-3.copy"));

    k.keeper.deleteCopy();
    k.settle();
    EXPECT_FALSE(QFileInfo::exists(k.folder + "/gone-2.copy"));
    EXPECT_TRUE(k.keeper.bar()->text().startsWith("Несохранённый текст файла Lost.java от "));

    k.keeper.restore();
    k.settle();
    EXPECT_EQ(k.t.editor.wholeText(), "class Lost {}\n");
    EXPECT_EQ(k.t.state.fullfilename, lost);
    EXPECT_EQ(k.t.state.dirfile, k.t.path("sub") + "/");
    EXPECT_EQ(k.surface.caption(), lost);
    EXPECT_TRUE(k.keeper.modified());
    EXPECT_TRUE(k.keeper.bar()->isHidden());
    QDir().mkpath(k.t.path("sub"));
    k.save();
    k.settle();
    EXPECT_EQ(read_file(lost), "class Lost {}\n");
    EXPECT_TRUE(k.copies().isEmpty());
}

// The file changed on disk after the copy: the bar says so, and only a second press restores.
TEST(RecoveryKeeper, AFileChangedAfterItsCopyNeedsASecondPress) {
    Kept k;
    const QString hello = k.t.path("Hello.java");
    write_file(hello, "class Hello { /* newer */ }\n");
    put_copy(k.folder, "gone-1.copy", hello, "class Hello {}\n",
             QDateTime::currentDateTimeUtc().addSecs(-3600));
    k.keeper.lookForCopies(true);
    k.settle();
    k.keeper.restore();
    k.settle();
    EXPECT_EQ(k.keeper.bar()->text(),
              changed_on_disk_text(k.keeper.offers().first().header, QDateTime::currentDateTime()));
    EXPECT_EQ(k.t.editor.wholeText(), "");
    k.keeper.restore();
    k.settle();
    EXPECT_EQ(k.t.editor.wholeText(), "class Hello {}\n");
    EXPECT_EQ(read_file(hello), "class Hello { /* newer */ }\n");
}

// A full disk: the message line says so once, typing goes on, and the file still saves.
TEST(RecoveryKeeper, AFullDiskIsSaidOnceAndTheFileStillSaves) {
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    Kept k(disk.path() + "/varmo-mini/recovery");
    k.settle();
    const QString path = k.t.path("Big.java");
    k.t.state.fullfilename = path;
    const QByteArray line(100, 'x');
    QByteArray big;
    for (int i = 0; i < 20000; ++i)
        big += line + '\n';
    k.type(big); // 2 MB: more than the disk holds
    for (int i = 0; i < 3; ++i) {
        k.keeper.checkpoint();
        k.settle();
        k.type("y");
    }
    EXPECT_EQ(k.surface.messages, QStringList{cannot_write_text("нет места на устройстве")});
    EXPECT_TRUE(k.copies().isEmpty());
    EXPECT_EQ(QDir(k.folder).entryList({"*.tmp"}, QDir::Files | QDir::Hidden), QStringList());
    k.save();
    EXPECT_EQ(read_file(path), k.t.editor.wholeText());
}

// A read-only folder: said once, and the file still saves.
TEST(RecoveryKeeper, AReadOnlyFolderIsSaidOnceAndTheFileStillSaves) {
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const QString folder = disk.path() + "/varmo-mini/recovery";
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder), 0700);
    ::chmod(QFile::encodeName(disk.path() + "/varmo-mini"), 0700);
    ASSERT_TRUE(disk.remountReadOnly());
    Kept k(folder);
    const QString path = k.t.path("A.java");
    k.t.state.fullfilename = path;
    for (int i = 0; i < 3; ++i) {
        k.type("class A {}\n");
        k.keeper.checkpoint();
        k.settle();
    }
    EXPECT_EQ(k.surface.messages,
              QStringList{cannot_write_text("файловая система только для чтения")});
    k.save();
    EXPECT_EQ(read_file(path), k.t.editor.wholeText());
}

// An editor takes its lock with its first copy: a start that writes none leaves no file in the
// folder, and while the editor lives another one offers none of its copies; once it is gone,
// another offers them.
TEST(RecoveryKeeper, TheLockComesWithTheFirstCopyAndKeepsItFromOthers) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/varmo-mini/recovery";
    const auto files = [&folder] {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    };
    auto first = std::make_unique<Kept>(folder);
    first->keeper.lookForCopies(true);
    first->settle();
    EXPECT_EQ(files(), QStringList());
    first->type("class A {}");
    first->keeper.checkpoint();
    first->settle();
    ASSERT_EQ(first->copies().size(), 1);
    EXPECT_EQ(files().filter(".lock").size(), 1);
    {
        Kept other(folder);
        other.keeper.lookForCopies(true);
        other.settle();
        EXPECT_TRUE(other.keeper.offers().isEmpty()) << "the first editor lives";
    }
    first.reset();
    Kept later(folder);
    later.keeper.lookForCopies(true);
    later.settle();
    ASSERT_EQ(later.keeper.offers().size(), 1);
    EXPECT_EQ(later.textOf(later.keeper.offers().first().name), "class A {}\n");
}

// A copy of 50 MB is offered by its header alone and restored whole, as one undo step; the
// restored text is kept at once under a copy of its own.
TEST(RecoveryKeeper, AFiftyMegabyteCopyIsRestoredAsOneUndoStep) {
    Kept k;
    const QString big = k.t.path("Big.java");
    QByteArray text;
    text.reserve(50 * 1024 * 1024 + 64);
    for (int n = 0; text.size() < 50 * 1024 * 1024; ++n)
        text += "    static int f" + QByteArray::number(n) + "() { return 1; } // строка\n";
    put_copy(k.folder, "gone-1.copy", big, text, QDateTime::currentDateTimeUtc().addSecs(-60));
    k.type("// мой текст");
    k.keeper.lookForCopies(true);
    k.settle();
    ASSERT_EQ(k.keeper.offers().size(), 1);
    EXPECT_EQ(k.keeper.offers().first().header.length, text.size());

    k.keeper.restore();
    k.settle();
    EXPECT_EQ(k.t.editor.byteLength() + 1, text.size());
    EXPECT_TRUE(k.t.editor.wholeText() == text);
    EXPECT_EQ(k.t.state.fullfilename, big);
    EXPECT_FALSE(QFileInfo::exists(k.folder + "/gone-1.copy"));
    // The restored text and the text it replaced each have their copy.
    QStringList texts;
    for (const QString& name : k.copies()) {
        const QByteArray copy = k.textOf(name);
        texts << (copy == text ? QStringLiteral("restored") : QString::fromUtf8(copy));
    }
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"// мой текст\n", "restored"}));

    k.t.editor.undoEdit();
    EXPECT_EQ(k.t.editor.wholeText(), "// мой текст\n");
    k.t.editor.redoEdit();
    EXPECT_EQ(k.t.editor.byteLength() + 1, text.size());
}

// A thousand copies of gone editors: those older than 30 days go at start, the bar shows the
// newest with the count of the others, and goes through them one at a time; files it may not
// read cost the message line one line.
TEST(RecoveryKeeper, AThousandCopiesShowOneAtATime) {
    Kept k;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < 1000; ++i) {
        const QDateTime time = i < 600 ? now.addDays(-31 - i % 5) : now.addSecs(-60 * i);
        put_copy(k.folder, copy_name("gone", i), k.t.path("F" + QString::number(i) + ".java"),
                 "class F {}\n", time);
    }
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(
            QFile::link(k.t.path("elsewhere"), k.folder + "/link-" + QString::number(i) + ".copy"));
    k.keeper.lookForCopies(true);
    k.settle();
    EXPECT_EQ(k.copies().size(), 403);
    ASSERT_EQ(k.keeper.offers().size(), 400);
    EXPECT_EQ(k.keeper.bar()->text(),
              bar_text(k.keeper.offers().first().header, 399, QDateTime::currentDateTime()));
    EXPECT_TRUE(k.keeper.bar()->text().startsWith("Несохранённый текст файла F600.java от "));
    ASSERT_EQ(k.surface.messages.size(), 1);
    EXPECT_TRUE(k.surface.messages.first().endsWith(" Не прочитаны и другие файлы папки: ещё 2."))
        << k.surface.messages.first().toStdString();

    k.keeper.deleteCopy();
    k.settle();
    EXPECT_TRUE(k.keeper.bar()->text().startsWith("Несохранённый текст файла F601.java от "));
    EXPECT_TRUE(k.keeper.bar()->text().endsWith(" (ещё 398)"));
    // Another look (the text replaced) finds the same: no second bar, no second message.
    k.consoleTemplate();
    k.settle();
    EXPECT_EQ(k.keeper.offers().size(), 399);
    EXPECT_EQ(k.surface.messages.size(), 1);
}

// Another file opened whose text is the same as the unsaved text: the text is still the old
// file's, kept and offered, and the look for copies runs as after any other file.
TEST(RecoveryKeeper, OpeningAFileWithTheSameTextKeepsTheOldFilesText) {
    Kept k;
    const QString a = k.t.path("A.java");
    const QString b = k.t.path("B.java");
    write_file(a, "class A {}\n");
    write_file(b, "class B {}\n");
    k.open(a);
    k.t.editor.setWholeText("class B {}\n");
    k.open(b);
    k.settle();
    EXPECT_EQ(k.t.state.fullfilename, b);
    ASSERT_EQ(k.keeper.offers().size(), 1);
    EXPECT_EQ(k.keeper.offers().first().header.path, a);
    EXPECT_EQ(k.textOf(k.keeper.offers().first().name), "class B {}\n");
    EXPECT_FALSE(k.keeper.modified());
}

// A template chosen over unsaved text: that text is kept at once, and the template's text, as
// unsaved as typed text, gets its own copy after the pause.
TEST(RecoveryKeeper, TheTextAfterAReplacementIsKeptAfterThePause) {
    Kept k;
    k.keeper.setPause(20);
    k.type("мой текст");
    k.consoleTemplate();
    const QByteArray templateText = k.t.editor.wholeText();
    k.settle();
    ASSERT_EQ(k.copies().size(), 1);
    EXPECT_TRUE(eventually(
        [&] {
            k.settle();
            return k.copies().size() == 2;
        },
        10000));
    QList<QByteArray> texts;
    for (const QString& name : k.copies())
        texts << k.textOf(name);
    QList<QByteArray> expected = {"мой текст\n", templateText};
    std::sort(texts.begin(), texts.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(texts, expected);
}
