/*
 * Tests the textfiles reading and writing functions on real files: a round trip of lines and of
 * raw bytes, the exact error text for each failing action, and that a failed write keeps the old
 * content. Errors are compared as the text of the thrown PlatformError, which error_of catches.
 * The last test works in two roles. When as_unprivileged_role gives a folder, it is the inner run
 * that does the writes. Otherwise it prepares the folder, starts that inner run through
 * run_as_unprivileged, and checks the files it left.
 */
#include "core/Messages.h"
#include "core/PlatformError.h"
#include "core/TextFiles.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Gives the text of a PlatformError thrown by f, or an empty string when f returns normally; any
// other exception passes on to the test.
QString error_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const PlatformError& e) {
        return e.text();
    }
    return QString();
}

} // namespace

TEST(TextFiles, WritesLinesWithLineFeedsAndReadsThemBack) {
    TestBench t;
    const QString p = t.path("Привет мир.txt");
    // A line feed follows every line, the last included, so the empty middle line becomes two
    // feeds in a row.
    textfiles::writeLines(p, QStringList{"один", "", "three"});
    EXPECT_EQ(read_file(p), QString("один\n\nthree\n").toUtf8());
    // readLines drops the feeds and adds no empty entry after the final one.
    EXPECT_EQ(textfiles::readLines(p), QByteArrayList({QString("один").toUtf8(), "", "three"}));
    // The length 7 is given because the data holds a NUL byte; the CR LF and the high bytes must
    // come back unchanged.
    const QByteArray binary("a\0b\r\n\xff\xfe", 7);
    textfiles::writeBytes(p, binary);
    EXPECT_EQ(textfiles::readBytes(p), binary);
}

TEST(TextFiles, FailuresNameTheFileAndTheReason) {
    TestBench t;
    struct Case {
        const char* what;
        std::function<void()> action;
        QString text;
    } cases[] = {
        {"read missing", [&] { textfiles::readBytes(t.path("none.txt")); },
         msg::cannotRead(t.path("none.txt"), "нет такого файла или каталога")},
        {"read folder", [&] { textfiles::readBytes(t.dir.path()); },
         msg::cannotRead(t.dir.path(), "это каталог")},
        {"read empty path", [&] { textfiles::readBytes(QString()); },
         msg::cannotRead(QString(), "нет такого файла или каталога")},
        {"write into missing folder", [&] { textfiles::writeBytes(t.path("no/dir/a.txt"), "x"); },
         msg::cannotWrite(t.path("no/dir/a.txt"), "нет такого файла или каталога")},
        {"write empty path", [&] { textfiles::writeBytes(QString(), "x"); },
         msg::cannotWrite(QString(), "нет такого файла или каталога")},
    };
    // Each case prints its name on failure, so a wrong message shows which action gave it.
    for (const Case& c : cases)
        EXPECT_EQ(error_of(c.action), c.text) << c.what;
}

// A write that fails leaves the old file whole; a folder that forbids the temporary file still
// lets a writable file be overwritten in place.
TEST(TextFiles, FailedWriteKeepsTheOldFileAndReadOnlyFolderFallsBackToInPlace) {
    const QString role = as_unprivileged_role();
    // A non-empty role marks the inner run; the outer run below made the folder and files.
    if (!role.isEmpty()) {
        const QString locked = role + "/locked.txt";
        EXPECT_EQ(error_of([&] { textfiles::writeBytes(locked, "new\n"); }),
                  msg::cannotWrite(locked, "нет доступа"));
        // The failed write must leave the outer run's content whole.
        EXPECT_EQ(read_file(locked), "old\n");
        textfiles::writeBytes(role + "/open.txt", "new\n");
        EXPECT_EQ(read_file(role + "/open.txt"), "new\n");
        return;
    }
    QTemporaryDir dir("/tmp/varmo-files-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    write_file(dir.path() + "/locked.txt", "old\n");
    write_file(dir.path() + "/open.txt", "old\n");
    // locked.txt is writable by its owner only, and open.txt by others too, so the inner run can
    // write only open.txt.
    QFile::setPermissions(dir.path() + "/locked.txt",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    QFile::setPermissions(dir.path() + "/open.txt", QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ReadOther | QFile::WriteOther);
    open_folder_to_all(dir.path());
    bool skipped = false;
    const QString failure = run_as_unprivileged(
        "TextFiles.FailedWriteKeepsTheOldFileAndReadOnlyFolderFallsBackToInPlace", dir.path(),
        &skipped);
    // The inner run needs root and setpriv; without them the test is skipped, not failed.
    if (skipped)
        GTEST_SKIP() << "needs root and setpriv";
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    // The outer run checks the files itself rather than relying on the inner run's expectations
    // alone.
    EXPECT_EQ(read_file(dir.path() + "/locked.txt"), "old\n");
    EXPECT_EQ(read_file(dir.path() + "/open.txt"), "new\n");
}
