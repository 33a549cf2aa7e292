// The member list in the real editor on the offscreen platform, with the real checker helper:
// it opens after a typed dot, narrows as the pupil types, puts the chosen member in, and leaves
// the keyword list alone.
#include "checker/CheckClient.h"
#include "checker/CheckMarks.h"
#include "checker/MemberCompletion.h"
#include "core/Shared.h"
#include "editor/EditorAccessible.h"
#include "editor/MemberList.h"
#include "support/fakes.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

const QByteArray kMain = "public class Main {\n"
                         "    public static void main(String[] args) {\n"
                         "        int count = 1;\n"
                         "        \n"
                         "    }\n"
                         "}\n";

struct CompletingEditor {
    TestBench t;
    CheckMarks marks{t.state, t.editor};
    MemberCompletion completion{t.state, t.editor, marks};

    CompletingEditor() {
        marks.setJarPath(folder_of(QStringLiteral(VARMO_PROGRAM)) + "/varmo-check.jar");
        marks.setMessagesFile(QStringLiteral(VARMO_SOURCE_DIR "/share/checker_messages.ini"));
        t.state.fullfilename = t.path("Main.java");
        t.editor.resize(800, 500);
        t.editor.show();
        t.editor.activateWindow();
        t.editor.setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&t.editor));
        reset();
    }
    // The text again, with the caret on the empty line of main().
    void reset() {
        completion.close();
        t.setText(kMain);
        t.editor.SendScintilla(QsciScintilla::SCI_GOTOPOS,
                               static_cast<unsigned long>(kMain.indexOf("        \n") + 8));
    }
    // Another text, with the caret where its "|" stands.
    void load(const QByteArray& marked) {
        completion.close();
        QByteArray text = marked;
        const qsizetype at = text.indexOf('|');
        text.remove(at, 1);
        t.setText(text);
        t.editor.SendScintilla(QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(at));
    }
    QByteArray line() const { return t.editor.line(3); }
    // The caret's column on the line being typed.
    long column() const { return long(t.editor.caret()) - (kMain.indexOf("        \n")); }
    bool typeAndWaitForList(const char* keys) {
        QSignalSpy shown(&completion, &MemberCompletion::shown);
        QTest::keyClicks(&t.editor, keys);
        return shown.wait(60000) && completion.isOpen();
    }
    // Typing is heard by the list once the editor has reported the change.
    void type(const char* keys) {
        QTest::keyClicks(&t.editor, keys);
        QCoreApplication::processEvents();
    }
    QStringList rows() const {
        QStringList out;
        for (int i = 0; i < completion.list()->count(); ++i)
            out << completion.list()->item(i)->text();
        return out;
    }
};

} // namespace

TEST(MemberCompletion, DotOpensTheListTypingNarrowsAndEnterPutsTheMemberIn) {
    CompletingEditor e;
    ASSERT_TRUE(e.typeAndWaitForList("System.out."));
    EXPECT_TRUE(e.rows().contains("println(String) : void")) << e.rows().join("\n").toStdString();
    EXPECT_TRUE(e.rows().contains("printf(String, Object...) : PrintStream"));
    // The list sits below the dot's line and the editor keeps the focus.
    EXPECT_TRUE(e.t.editor.hasFocus());
    EXPECT_GT(e.completion.list()->geometry().top(),
              e.t.editor.viewport()
                  ->mapToGlobal(e.t.editor.placeOf(long(e.t.editor.caret())).topLeft())
                  .y());

    // Narrowing ignores case; Enter puts in the method with its brackets, the caret between
    // them when it takes arguments.
    e.type("PRI");
    ASSERT_TRUE(e.completion.isOpen());
    for (const QString& row : e.rows())
        EXPECT_TRUE(row.startsWith("print")) << row.toStdString();
    EXPECT_EQ(e.completion.list()->currentItem()->text(), "print(Object) : void");
    QTest::keyClick(&e.t.editor, Qt::Key_Return);
    EXPECT_FALSE(e.completion.isOpen());
    EXPECT_EQ(e.line(), "        System.out.print()");
    EXPECT_EQ(e.column(), long(QByteArray("        System.out.print(").size()));

    // A method without arguments: the caret after the brackets; Tab accepts too.
    e.reset();
    ASSERT_TRUE(e.typeAndWaitForList("System.out.printl"));
    EXPECT_EQ(e.completion.list()->currentItem()->text(), "println() : void");
    QTest::keyClick(&e.t.editor, Qt::Key_Tab);
    EXPECT_EQ(e.line(), "        System.out.println()");
    EXPECT_EQ(e.column(), long(QByteArray("        System.out.println()").size()));

    // Arrow keys move the selection; the chosen one goes in.
    e.reset();
    ASSERT_TRUE(e.typeAndWaitForList("System.out.printl"));
    QTest::keyClick(&e.t.editor, Qt::Key_Down);
    EXPECT_EQ(e.completion.list()->currentItem()->text(), "println(Object) : void");
    QTest::keyClick(&e.t.editor, Qt::Key_Return);
    EXPECT_EQ(e.line(), "        System.out.println()");
    EXPECT_EQ(e.column(), long(QByteArray("        System.out.println(").size()));
}

TEST(MemberCompletion, EscapeAndNonNameCharactersCloseTheListAndLoseNothing) {
    CompletingEditor e;
    ASSERT_TRUE(e.typeAndWaitForList("args."));
    EXPECT_TRUE(e.rows().contains("length : int"));
    QTest::keyClick(&e.t.editor, Qt::Key_Escape);
    EXPECT_FALSE(e.completion.isOpen());
    EXPECT_EQ(e.line(), "        args.");

    e.reset();
    ASSERT_TRUE(e.typeAndWaitForList("\"abc\".le"));
    e.type("(");
    EXPECT_FALSE(e.completion.isOpen());
    EXPECT_EQ(e.line(), "        \"abc\".le(");

    // Narrowed to nothing: closed, the text as typed.
    e.reset();
    ASSERT_TRUE(e.typeAndWaitForList("args."));
    e.type("zz");
    EXPECT_FALSE(e.completion.isOpen());
    EXPECT_EQ(e.line(), "        args.zz");
}

TEST(MemberCompletion, NoListInStringsCommentsAfterNumbersOrForUnknownNames) {
    CompletingEditor e;
    // Warm the helper, so that a missing list is not just a slow one.
    ASSERT_TRUE(e.typeAndWaitForList("args."));
    for (const char* typed : {"String s = \"a.", "// see System.out.", "double d = 1.",
                              "/* System.out. */", "missing."}) {
        e.reset();
        QSignalSpy shown(&e.completion, &MemberCompletion::shown);
        QSignalSpy answered(&e.completion, &MemberCompletion::answered);
        QTest::keyClicks(&e.t.editor, typed);
        if (QByteArray(typed) == "missing.")
            EXPECT_TRUE(answered.wait(60000));
        else
            QTest::qWait(MemberCompletion::kDelayMs + 700);
        EXPECT_EQ(shown.count(), 0) << typed;
        EXPECT_FALSE(e.completion.list()->isVisible()) << typed;
        EXPECT_EQ(e.line(), "        " + QByteArray(typed));
    }
}

TEST(MemberCompletion, CtrlSpaceStillShowsTheKeywordListAndCtrlShiftSpaceTheNamesInScope) {
    CompletingEditor e;
    e.t.editor.setCompletionEntries({"System.out.println(", "for (int i = 0; i < n; i++)"});
    QTest::keyClick(&e.t.editor, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_NE(e.t.editor.completionList(), nullptr);
    EXPECT_EQ(e.t.editor.completionList()->count(), 2);
    EXPECT_FALSE(e.completion.list()->isVisible());
    QTest::keyClick(&e.t.editor, Qt::Key_Escape);

    // Names in scope at the caret, local names first.
    e.reset();
    e.type("co");
    QSignalSpy shown(&e.completion, &MemberCompletion::shown);
    QTest::keyClick(&e.t.editor, Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(shown.wait(60000));
    EXPECT_EQ(e.rows().value(0), "count : int") << e.rows().join("\n").toStdString();
    QTest::keyClick(&e.t.editor, Qt::Key_Return);
    EXPECT_EQ(e.line(), "        count");
}

TEST(MemberCompletion, ReadableByAssistiveTechnology) {
    CompletingEditor e;
    QList<std::pair<int, int>> events; // (type, child)
    static QList<std::pair<int, int>>* sink = nullptr;
    sink = &events;
    EditorAccessible::setListener([](QAccessibleEvent* event) {
        if (sink && event->object() && event->object()->objectName() == "MemberList")
            *sink << std::make_pair(int(event->type()), event->child());
    });
    ASSERT_TRUE(e.typeAndWaitForList("System.out.printl"));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(e.completion.list());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), "Варианты дополнения");
    ASSERT_GE(list->childCount(), 2);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), "println() : void");
    EXPECT_EQ(list->child(1)->text(QAccessible::Name), e.rows().value(1));
    events.clear();
    QTest::keyClick(&e.t.editor, Qt::Key_Down);
    EXPECT_TRUE(events.contains(std::make_pair(int(QAccessible::Focus), 1)));
    EXPECT_TRUE(events.contains(std::make_pair(int(QAccessible::Selection), 1)));
    sink = nullptr;
    EditorAccessible::setListener(nullptr);
}

TEST(MemberCompletion, KilledHelperClosesTheListAndTheNextDotStartsItAgain) {
    CompletingEditor e;
    ASSERT_TRUE(e.typeAndWaitForList("System.out."));
    CheckClient* client = e.marks.client();
    ASSERT_NE(client, nullptr);
    const qint64 first = client->processId();
    QSignalSpy ended(client, &CheckClient::ended);
    ::kill(pid_t(first), SIGKILL);
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_FALSE(e.completion.isOpen());
    EXPECT_FALSE(e.completion.list()->isVisible());
    e.reset();
    ASSERT_TRUE(e.typeAndWaitForList("System.out."));
    EXPECT_NE(client->processId(), first);
}

TEST(MemberCompletion, WithoutAHelperThereIsNoListAndTheKeywordListStillWorks) {
    CompletingEditor e;
    e.marks.setJarPath(e.t.path("no-such-helper.jar"));
    QSignalSpy shown(&e.completion, &MemberCompletion::shown);
    QTest::keyClicks(&e.t.editor, "System.out.");
    QTest::keyClick(&e.t.editor, Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::qWait(MemberCompletion::kDelayMs + 700);
    EXPECT_EQ(shown.count(), 0);
    EXPECT_FALSE(e.completion.list()->isVisible());
    EXPECT_EQ(e.line(), "        System.out.");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    e.t.editor.setCompletionEntries({"println(", "print("});
    QTest::keyClick(&e.t.editor, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_NE(e.t.editor.completionList(), nullptr);
    EXPECT_EQ(e.t.editor.completionList()->count(), 2);
}

// The line a pupil types most: a new line above a statement. The list after the dot, and the
// names in scope, come as they do at the end of a method.
TEST(MemberCompletion, TheListComesAboveAStatementThatStartsWithAName) {
    CompletingEditor e;
    const QByteArray text = "import java.util.Scanner;\n"
                            "public class Main {\n"
                            "    public static void main(String[] args) {\n"
                            "        Scanner s = new Scanner(System.in);\n"
                            "        |\n"
                            "        System.out.println(s.nextInt());\n"
                            "    }\n"
                            "}\n";
    e.load(text);
    ASSERT_TRUE(e.typeAndWaitForList("s."));
    EXPECT_TRUE(e.rows().contains("nextInt() : int")) << e.rows().join("\n").toStdString();

    e.load(text);
    e.type("s");
    QSignalSpy shown(&e.completion, &MemberCompletion::shown);
    QTest::keyClick(&e.t.editor, Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(shown.wait(60000));
    EXPECT_EQ(e.rows().value(0), "s : Scanner") << e.rows().join("\n").toStdString();
}

namespace {

// A JDK folder whose java starts the real one only after `seconds`: a helper that is still
// starting when the pupil goes on typing.
QString slow_jdk(const TestBench& t, int seconds) {
    const QString jdk = t.path("slow-jdk");
    write_file(jdk + "/bin/java",
               "#!/bin/sh\nsleep " + QByteArray::number(seconds) + "\nexec /bin/java \"$@\"\n");
    QFile::setPermissions(jdk + "/bin/java", QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther);
    return jdk;
}

} // namespace

// A dot typed while the helper is still starting: the list comes when the helper answers, at
// the dot, with what was typed after it; but when the pupil has moved on by then (a new line,
// or the name and the dot taken back and another name typed at the same place), no list opens.
TEST(MemberCompletion, ADotTypedWhileTheHelperStartsGetsItsListUnlessThePupilMovedOn) {
    const struct {
        const char* what;
        // Typed once the request has gone out.
        std::function<void(CompletingEditor&)> then;
        bool list;
    } cases[] = {
        {"waits at the dot", [](CompletingEditor& e) { e.type("le"); }, true},
        {"goes on to a new line",
         [](CompletingEditor& e) {
             QTest::keyClick(&e.t.editor, Qt::Key_Return);
             e.type("int");
         },
         false},
        {"takes the dot back and types another name there",
         [](CompletingEditor& e) {
             for (int i = 0; i < 5; ++i)
                 QTest::keyClick(&e.t.editor, Qt::Key_Backspace);
             e.type("count");
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CompletingEditor e;
        e.t.state.dirjdk = slow_jdk(e.t, 3);
        QSignalSpy shown(&e.completion, &MemberCompletion::shown);
        QSignalSpy answered(&e.completion, &MemberCompletion::answered);
        e.type("args.");
        QTest::qWait(MemberCompletion::kDelayMs + 200);
        ASSERT_NE(e.marks.client(), nullptr);
        ASSERT_TRUE(e.marks.client()->running()) << "the request went out";
        ASSERT_EQ(answered.count(), 0) << "the helper is still starting";
        c.then(e);
        ASSERT_TRUE(answered.wait(60000));
        EXPECT_EQ(e.completion.isOpen(), c.list);
        EXPECT_EQ(shown.count() > 0, c.list);
        if (c.list) {
            EXPECT_EQ(e.rows(), QStringList{"length : int"});
            EXPECT_EQ(e.line(), "        args.le");
        }
    }
}

// Ctrl+Tab and Ctrl+Shift+Tab while the member list or the keyword list is open: the list
// closes, nothing is put in, and the focus leaves the editor for the next control.
TEST(MemberCompletion, CtrlTabClosesAnOpenListPutsNothingInAndLeavesTheEditor) {
    CompletingEditor e;
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* after = new QLineEdit(&window);
    // The editor between two fields; it goes back to being a window of its own at the end.
    e.t.editor.setParent(&window);
    QWidget::setTabOrder(before, &e.t.editor);
    QWidget::setTabOrder(&e.t.editor, after);
    struct Restore {
        SourceEditor& editor;
        ~Restore() { editor.setParent(nullptr); }
    } restore{e.t.editor};
    e.t.editor.show();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    e.t.editor.setCompletionEntries({"System", "Scanner"});

    struct Case {
        const char* what;
        bool members;
        Qt::KeyboardModifiers keys;
        QWidget* goesTo;
    };
    const Case cases[] = {
        {"member list, Ctrl+Tab", true, Qt::ControlModifier, after},
        {"member list, Ctrl+Shift+Tab", true, Qt::ControlModifier | Qt::ShiftModifier, before},
        {"keyword list, Ctrl+Tab", false, Qt::ControlModifier, after},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e.reset();
        e.t.editor.setFocus();
        QByteArray typed;
        if (c.members) {
            ASSERT_TRUE(e.typeAndWaitForList("System.out."));
            typed = "        System.out.";
        } else {
            e.type("S");
            e.t.editor.showCompletion();
            ASSERT_NE(e.t.editor.completionList(), nullptr);
            typed = "        S";
        }
        QTest::keyClick(&e.t.editor, Qt::Key_Tab, c.keys);
        QCoreApplication::processEvents();
        EXPECT_FALSE(e.completion.isOpen());
        EXPECT_EQ(e.t.editor.completionList(), nullptr);
        EXPECT_EQ(e.line(), typed);
        EXPECT_EQ(QApplication::focusWidget(), c.goesTo);
    }
}
