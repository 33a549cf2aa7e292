/*
 * Tests the source-file steps used by build commands on a TestBench that holds an editor, the
 * shared state and a working folder. Each test sets state fields such as fullfilename or
 * packagename and the editor text, calls one steps:: function with the bench, and checks what it
 * returns, the state fields it writes, or the PlatformError text built from the msg helpers. The
 * WorkingFolder tests check how relative folders and links are resolved, and that a failed enter
 * keeps the old folder. A test that needs a folder it may not enter runs again as an unprivileged
 * user, and is skipped when that cannot be done.
 */
#include "qt_printers.h"

#include "build/source_steps.h"
#include "core/Messages.h"
#include "core/PlatformError.h"
#include "core/WorkingFolder.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// canonicalFilePath resolves links, "." and "..", and gives an empty string for a path that does
// not exist, so two spellings of one folder compare equal.
QString canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

TEST(TextCheck, OnlyAnEditorWithoutLinesStopsACommand) {
    TestBench t;
    // text_check is false only when the editor has no lines at all, not when its text is blank.
    EXPECT_FALSE(steps::text_check(t.bench)) << "a fresh editor has no lines";
    t.setText("\n");
    EXPECT_TRUE(steps::text_check(t.bench)) << "one empty line is text";
    t.setText("class A {}\n");
    EXPECT_TRUE(steps::text_check(t.bench));
    // Clearing the lines returns the editor to zero lines, so the check is false again.
    t.editor.clearLines();
    EXPECT_FALSE(steps::text_check(t.bench));
}

TEST(SaveSource, WritesEveryLineEndedByLineFeed) {
    TestBench t;
    t.state.fullfilename = t.path(QStringLiteral("A.java"));
    // The input has a CRLF and no final line end; the expected "class A {\n}\n" shows that each CR
    // is dropped and the last line also gets an LF.
    t.setText("class A {\r\n}");
    steps::save_source(t.bench);
    EXPECT_EQ(read_file(t.state.fullfilename), QByteArray("class A {\n}\n"));
}

// Each case must throw. The test checks only that the text starts with cannotWrite built with an
// empty reason, so the reason part may differ between an empty path, a missing folder under /proc
// and /proc itself.
TEST(SaveSource, FailureNamesTheFile) {
    struct Case {
        const char* why;
        QString path;
    } cases[] = {
        {"no current file", QString()},
        {"folder missing", QStringLiteral("/proc/varmo-no-such-folder/A.java")},
        {"folder forbids new files", QStringLiteral("/proc/A.java")},
    };
    for (const Case& c : cases) {
        TestBench t;
        t.state.fullfilename = c.path;
        t.setText("class A {}\n");
        try {
            steps::save_source(t.bench);
            // Reached only when save_source returned normally; the loop still goes on to the next
            // case.
            ADD_FAILURE() << c.why << ": no error";
        } catch (const PlatformError& e) {
            EXPECT_TRUE(e.text().startsWith(msg::cannotWrite(c.path, QString())))
                << c.why << ": " << e.text().toStdString();
        }
    }
}

TEST(EnterSourceFolder, EntersTheFolderOfTheCurrentFile) {
    // Folder names with blanks, quotes, shell characters and Cyrillic, so that the folder part is
    // checked to be used exactly as written.
    const char* folders[] = {"plain", "my folder", "it's \"q\"", "$HOME;x", "Папка Ёж"};
    for (const char* folder : folders) {
        TestBench t;
        const QString dir = t.path(QString::fromUtf8(folder));
        ASSERT_TRUE(QDir().mkpath(dir));
        t.state.fullfilename = dir + QStringLiteral("/A.java");
        steps::enter_source_folder(t.bench);
        // Both sides are made canonical because the working folder path is canonical, while the
        // temporary path may contain links.
        EXPECT_EQ(canonical(t.state.workdir.path()), canonical(dir)) << folder;
    }
}

TEST(EnterSourceFolder, NoFolderPartLeavesTheWorkingDirectory) {
    // An empty name and a bare file name both have no folder part, so the working folder must not
    // move.
    for (const QString& name : {QString(), QStringLiteral("Test.java")}) {
        TestBench t;
        const QString before = t.state.workdir.path();
        t.state.fullfilename = name;
        steps::enter_source_folder(t.bench);
        EXPECT_EQ(t.state.workdir.path(), before) << name.toStdString();
    }
}

// "gone" does not exist, which gives ENOENT, and "file" is a regular file, which gives ENOTDIR.
// The message must name the folder without "/A.java".
TEST(EnterSourceFolder, FolderThatCannotBeEnteredIsReported) {
    TestBench t;
    write_file(t.path(QStringLiteral("file")), "x");
    struct Case {
        QString folder;
        QString reason;
    } cases[] = {
        {t.path(QStringLiteral("gone")), msg::reason(ENOENT)},
        {t.path(QStringLiteral("file")), msg::reason(ENOTDIR)},
    };
    // A single bench serves both cases, so "before" is the starting folder, and each failure must
    // leave it in place.
    const QString before = t.state.workdir.path();
    for (const Case& c : cases) {
        t.state.fullfilename = c.folder + QStringLiteral("/A.java");
        try {
            steps::enter_source_folder(t.bench);
            ADD_FAILURE() << "no error for " << c.folder.toStdString();
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.text(), msg::cannotEnterFolder(c.folder, c.reason));
        }
        EXPECT_EQ(t.state.workdir.path(), before);
    }
}

// A relative folder is taken from the working folder, as a change of directory takes it, and
// a link is resolved as the system reports a current directory.
TEST(WorkingFolder, RelativeFoldersAndLinks) {
    TestBench t;
    ASSERT_TRUE(QDir().mkpath(t.path(QStringLiteral("a/b"))));
    // "link" points at a/b. It is used below to check that entering a link gives the resolved
    // path.
    ASSERT_TRUE(QFile::link(t.path(QStringLiteral("a/b")), t.path(QStringLiteral("link"))));
    t.state.workdir.enter(t.path(QStringLiteral("a")));
    // "b" is taken relative to the current folder "a", as a change of directory would take it.
    t.state.workdir.enter(QStringLiteral("b"));
    EXPECT_EQ(t.state.workdir.path(), canonical(t.path(QStringLiteral("a/b"))));
    t.state.workdir.enter(QStringLiteral(".."));
    EXPECT_EQ(t.state.workdir.path(), canonical(t.path(QStringLiteral("a"))));
    // Entering through the link gives the canonical a/b, not a path containing "link".
    t.state.workdir.enter(t.path(QStringLiteral("link")));
    EXPECT_EQ(t.state.workdir.path(), canonical(t.path(QStringLiteral("a/b"))));
    // file() joins a relative name onto the folder path, returns an absolute name unchanged and
    // keeps an empty name empty.
    EXPECT_EQ(t.state.workdir.file(QStringLiteral("init.ini")),
              canonical(t.path(QStringLiteral("a/b"))) + QStringLiteral("/init.ini"));
    EXPECT_EQ(t.state.workdir.file(QStringLiteral("/etc/x")), QStringLiteral("/etc/x"));
    EXPECT_EQ(t.state.workdir.file(QString()), QString());
}

// Root may enter every folder: a folder closed to others is tried as an unprivileged user.
TEST(WorkingFolder, AFolderThatMayNotBeEnteredIsReportedAndKept) {
    // When the role is non-empty this run is the child, and the role is the folder that the parent
    // branch below prepared.
    const QString role = as_unprivileged_role();
    if (!role.isEmpty()) {
        WorkingFolder folder;
        // The role folder is entered first, so there is a known folder that the failed enter must
        // keep.
        folder.enter(role);
        const QString closed = role + QStringLiteral("/закрыта");
        try {
            folder.enter(closed);
            ADD_FAILURE() << "no error";
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.text(), msg::cannotEnterFolder(closed, msg::reason(EACCES)));
        }
        EXPECT_EQ(folder.path(), canonical(role));
        return;
    }
    // Parent branch: it builds a folder that others may list but not enter, then runs this same
    // test again as the unprivileged user.
    QTemporaryDir dir(QStringLiteral("/tmp/varmo-folder-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("закрыта"))));
    // Others get read but not execute permission, so an unprivileged user cannot enter the folder.
    QFile::setPermissions(dir.filePath(QStringLiteral("закрыта")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                              QFile::ReadOther);
    open_folder_to_all(dir.path());
    bool skipped = false;
    // The test is run again by its full name with the prepared folder. The result is an empty
    // string on success, or failure text, and skipped is set when switching users is not possible.
    const QString failure = run_as_unprivileged(
        QStringLiteral("WorkingFolder.AFolderThatMayNotBeEnteredIsReportedAndKept"), dir.path(),
        &skipped);
    if (skipped)
        GTEST_SKIP() << "needs root and setpriv to switch to an unprivileged user";
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
}

// derive_class_name sets state.filename to the last path part and returns that part without its
// last five characters. For example, "Main.jav" (8 characters) gives "Mai", and "x.jav" (5
// characters) gives "".
TEST(DeriveClassName, FileNameAndClassNameFromTheCurrentPath) {
    struct Case {
        QString fullfilename;
        QString filename;
        QString className;
    } cases[] = {
        {"/home/u/Main.java", "Main.java", "Main"},
        {"Test.java", "Test.java", "Test"},
        {"/home/u/Main.jav", "Main.jav", "Mai"},
        {"/home/u/x.jav", "x.jav", ""},
        {"", "", ""},
        {"/home/my dir/Привет.java", "Привет.java", "Привет"},
    };
    for (const Case& c : cases) {
        TestBench t;
        t.state.fullfilename = c.fullfilename;
        EXPECT_EQ(steps::derive_class_name(t.bench), c.className) << c.fullfilename.toStdString();
        EXPECT_EQ(t.state.filename, c.filename);
    }
}

// Only a real declaration counts. Comments, string literals and words such as "mypackage" are
// skipped, a name split over several lines is joined ("a\n .b\n;" gives "a.b"), and a stale value
// is cleared when no declaration exists.
TEST(DetectPackage, ReadsTheRealDeclarationFromTheEditor) {
    struct Case {
        QByteArray text;
        QString package;
    } cases[] = {
        {"package com.school.demo;\nclass A {}\n", "com.school.demo"},
        {"package a.b; // main\n", "a.b"},
        {"// package demo\n\npackage a.b;\n", "a.b"},
        {"/*\n package fake;\n*/\npackage p.q;\n", "p.q"},
        {"class A { String s = \"package z;\"; }\n", ""},
        {"import mypackage.Util;\nclass A {}\n", ""},
        {"package a\n  .b\n;\n", "a.b"},
        {"class A {}\n", ""},
        {"\n", ""},
    };
    for (const Case& c : cases) {
        TestBench t;
        t.state.packagename = QStringLiteral("stale");
        t.setText(c.text);
        steps::detect_package(t.bench);
        EXPECT_EQ(t.state.packagename, c.package) << c.text.toStdString();
    }
}

// With package "p.q", qualify_class returns "p.q.Hello" and sets st_d to "-d ./". With no package
// it returns the bare name and clears st_d.
TEST(QualifyClass, DOptionAndQualifiedNameFollowThePackage) {
    struct Case {
        QString package;
        QString qualified;
        QString d;
    } cases[] = {
        {"p.q", "p.q.Hello", "-d ./"},
        {"", "Hello", ""},
    };
    for (const Case& c : cases) {
        TestBench t;
        t.state.packagename = c.package;
        t.state.st_d = QStringLiteral("stale");
        EXPECT_EQ(steps::qualify_class(t.bench, QStringLiteral("Hello")), c.qualified);
        EXPECT_EQ(t.state.st_d, c.d);
    }
}

// class_file_path reads the package from the editor text and turns the dots into folders: "p.q"
// gives "p/q/Hello.class". It must not write state.packagename, so the "left.alone" value has to
// survive.
TEST(ClassFilePathStep, UsesThePackageDeclaredInTheEditor) {
    struct Case {
        QByteArray text;
        QString path;
    } cases[] = {
        {"package p.q; // demo\nclass Hello {}\n", "p/q/Hello.class"},
        {"class Hello {}\n", "Hello.class"},
    };
    for (const Case& c : cases) {
        TestBench t;
        t.state.packagename = QStringLiteral("left.alone");
        t.setText(c.text);
        EXPECT_EQ(steps::class_file_path(t.bench, QStringLiteral("Hello")), c.path);
        EXPECT_EQ(t.state.packagename, QStringLiteral("left.alone"));
    }
}
