/*
 * Drives the real main window with key events to check the program's keys, the find bar, replace,
 * go to line and the bar's screen-reader output. The first two tests walk every QAction with a
 * shortcut against the editor's own key table, then press those keys and record which handlers
 * run. FindFixture writes a source file into a test directory, starts an Application on it, and
 * sends each key to whichever widget holds the focus, as a user's keystroke would go. One test
 * builds a FindBar around a read-only editor with no application, and the last one measures dialog
 * widths at two font sizes. The tests that change the application font or the accessibility
 * listener set them back before they end.
 */
#include "app/Application.h"
#include "app/QtDialogs.h"
#include "app/TForm1.h"
#include "app/command_table.h"
#include "editor/EditorAccessible.h"
#include "editor/FindBar.h"
#include "editor/SourceEditor.h"
#include "support/fakes.h"
#include "window_bench.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <Qsci/qscicommandset.h>
#include <gtest/gtest.h>

// Find, replace, go to line and the keys of the menus, driven by key events on the real window.

namespace {

// Packs key and modifiers into one int, the form in which the maps below compare QAction shortcuts
// with the keys of the editor's command table.
int combined(QKeyCombination k) {
    return k.toCombined();
}

// Turns a packed key back into text such as "Shift+F3", the spelling used in the expected list and
// in failure messages.
QString key_name(int key) {
    return QKeySequence(QKeyCombination::fromCombined(key)).toString();
}

// A failed ASSERT here returns only from this helper, so the calling test goes on running.
void show_window(QWidget& w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
}

// The window is activated first because a widget in an inactive window does not report focus;
// qWaitFor spins the event loop until the focus arrives or its timeout ends.
void focus(QWidget* w) {
    w->activateWindow();
    w->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->hasFocus(); }));
}

// A byte position from Scintilla, compared before and after a failed search to show the caret
// stayed put.
long caret(const SourceEditor& e) {
    return e.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
}

} // namespace

// Checks that no window shortcut takes a key the editor already binds or a key another action
// holds, and that the set of window shortcuts is exactly the listed one.
TEST(KeyTable, EveryKeyOfTheProgramIsUniqueAndTheMenusShowTheEditorsOwn) {
    WindowBench w;
    // Every key the editor itself binds, with the command it runs.
    QMap<int, QString> editorKeys;
    // editorKeys maps each key to a description for messages; if two commands share a key, insert
    // keeps the last one. byCommand keeps every key of a command, both primary and alternate.
    QMap<QsciCommand::Command, QList<int>> byCommand;
    for (QsciCommand* c : w.form.editor().standardCommands()->commands()) {
        for (int key : {c->key(), c->alternateKey()}) {
            // Zero means no key is bound; skipping it keeps 0 out of both maps.
            if (key == 0)
                continue;
            editorKeys.insert(key, c->description());
            byCommand[c->command()] << key;
        }
    }
    // A floor that stops the shadowing checks from passing trivially if the editor's table came
    // back empty.
    ASSERT_GT(editorKeys.size(), 50);

    // The keys of the program outside the editor's own table.
    QMap<int, QString> programKeys{
        {combined(Qt::ControlModifier | Qt::Key_Space), QStringLiteral("completion")},
        {combined(QKeyCombination(Qt::Key_F4)), QStringLiteral("next compiler error")},
        {combined(Qt::ShiftModifier | Qt::Key_F4), QStringLiteral("previous compiler error")},
    };
    // The find bar's window keys exist once the bar was made.
    w.form.findBar();
    // Edit items whose shortcut is only shown beside them, mapped by object name to the editor
    // command whose key they must display.
    const QMap<QString, QsciCommand::Command> shownOnly{
        {cmd::MenuItem51.toString(), QsciCommand::Undo},
        {cmd::MenuItem52.toString(), QsciCommand::Redo},
        {cmd::MenuItem1.toString(), QsciCommand::SelectionCut},
        {cmd::MenuItem2.toString(), QsciCommand::SelectionCopy},
        {cmd::MenuItem3.toString(), QsciCommand::Paste},
        {cmd::MenuItem62.toString(), QsciCommand::SelectAll},
    };
    QStringList bound;
    // Only the first key of a multi-key shortcut is compared.
    for (const QAction* a : w.form.findChildren<QAction*>()) {
        if (a->shortcut().isEmpty())
            continue;
        const int key = a->shortcut()[0].toCombined();
        // A WidgetShortcut fires only while its own widget has focus, so here the editor runs the
        // key. The key must be one the mapped command really has, for example a key of
        // QsciCommand::Undo.
        if (a->shortcutContext() == Qt::WidgetShortcut) {
            // Shown beside the item, run by the editor: it must be the editor's key for it.
            ASSERT_TRUE(shownOnly.contains(a->objectName())) << a->objectName().toStdString();
            EXPECT_TRUE(byCommand.value(shownOnly.value(a->objectName())).contains(key))
                << a->objectName().toStdString() << " " << key_name(key).toStdString();
            continue;
        }
        // Every other shortcut acts for the whole window and goes into the name=key list checked
        // below.
        bound << a->objectName() + QLatin1Char('=') + key_name(key);
        EXPECT_FALSE(editorKeys.contains(key))
            << a->objectName().toStdString() << " shadows the editor's "
            << editorKeys.value(key).toStdString();
        EXPECT_FALSE(programKeys.contains(key))
            << a->objectName().toStdString() << " takes the key of "
            << programKeys.value(key).toStdString();
        // Claimed only after both checks, so a second action with the same key fails the duplicate
        // expectation above.
        programKeys.insert(key, a->objectName());
    }
    // The three keys the program handles outside its actions must stay clear of the editor's table
    // too.
    for (const auto& [key, what] : programKeys.asKeyValueRange())
        EXPECT_FALSE(editorKeys.contains(key)) << what.toStdString();
    // Sorted so the comparison does not depend on the order findChildren returns.
    bound.sort();
    EXPECT_EQ(bound, (QStringList{
                         QStringLiteral("FindNextKey=F3"),
                         QStringLiteral("FindPreviousKey=Shift+F3"),
                         QStringLiteral("MainMenu1_Debug_Breakpoint=F5"),
                         QStringLiteral("MainMenu1_Debug_End=Shift+F6"),
                         QStringLiteral("MainMenu1_Debug_Pause=Ctrl+F6"),
                         QStringLiteral("MainMenu1_Debug_Start=F6"),
                         QStringLiteral("MainMenu1_Debug_StepBack=Shift+F7"),
                         QStringLiteral("MainMenu1_Debug_StepForward=Ctrl+F8"),
                         QStringLiteral("MainMenu1_Debug_StepInto=F7"),
                         QStringLiteral("MainMenu1_Debug_StepOut=Shift+F8"),
                         QStringLiteral("MainMenu1_Debug_StepOver=F8"),
                         QStringLiteral("MainMenu1_Edit_Explain=Ctrl+E"),
                         QStringLiteral("MainMenu1_Edit_Find=Ctrl+F"),
                         QStringLiteral("MainMenu1_Edit_GoToLine=Ctrl+G"),
                         QStringLiteral("MainMenu1_Edit_Reindent=Ctrl+Shift+F"),
                         QStringLiteral("MainMenu1_Edit_Replace=Ctrl+H"),
                         QStringLiteral("MainMenu1_File_Open=Ctrl+O"),
                         QStringLiteral("MainMenu1_File_Save=Ctrl+S"),
                         QStringLiteral("MainMenu1_File_SaveAs=Ctrl+Shift+S"),
                         QStringLiteral("MainMenu1_Utilities_FontLarger=Ctrl+Num++"),
                         QStringLiteral("MainMenu1_Utilities_FontSmaller=Ctrl+Num+-"),
                         QStringLiteral("MenuBarKey=F10"),
                         QStringLiteral("MenuItem33=F9"),
                         QStringLiteral("MenuItem98=F1"),
                     }))
        << bound.join(QLatin1Char(' ')).toStdString();
    // The F9 and F1 items are checked by the handler name stored on them, which the next test then
    // sees run.
    EXPECT_EQ(w.command(cmd::MenuItem33)->property("handler").toString(),
              cmd::BitBtn2Click.toString());
    EXPECT_EQ(w.command(cmd::MenuItem98)->property("handler").toString(),
              cmd::MenuItem98Click.toString());
}

TEST(KeyTable, TheEditorsKeysRunOnceAndTheMenuKeysReachTheirItems) {
    WindowBench w;
    // Records the name of each listed handler as it runs, in order, so the test can check both the
    // routing and that nothing runs twice.
    RecordingHandlers handlers;
    handlers.add({cmd::MenuItem51Click, cmd::SpeedButton7Click, cmd::BitBtn2Click,
                  cmd::MenuItem98Click, cmd::SpeedButton4Click, cmd::BitBtn5Click});
    w.attach(handlers.map);
    show_window(w.form);
    SourceEditor& editor = w.form.editor();
    editor.setWholeText("class A {}\n");
    focus(&editor);
    QTest::keyClicks(&editor, "x");
    // Had the Undo menu item acted on Ctrl+Z as well, MenuItem51Click would appear in the list.
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    // The editor undid the typing itself; the menu item did not run a second undo.
    EXPECT_EQ(editor.wholeText(), QByteArray("class A {}\n"));
    EXPECT_TRUE(handlers.ran.isEmpty()) << handlers.ran.join(' ').toStdString();

    // Expected routing in press order: Ctrl+S to SpeedButton7Click, F9 to BitBtn2Click, F1 to
    // MenuItem98Click, Ctrl+O to SpeedButton4Click, and Ctrl+Shift+S to BitBtn5Click.
    QTest::keyClick(&editor, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(&editor, Qt::Key_F9);
    QTest::keyClick(&editor, Qt::Key_F1);
    QTest::keyClick(&editor, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&editor, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(handlers.ran,
              (QStringList{cmd::SpeedButton7Click.toString(), cmd::BitBtn2Click.toString(),
                           cmd::MenuItem98Click.toString(), cmd::SpeedButton4Click.toString(),
                           cmd::BitBtn5Click.toString()}));
    // None of those keys typed anything into the editor.
    EXPECT_EQ(editor.wholeText(), QByteArray("class A {}\n"));
}

namespace {

// Each test calls open first; form, editor and bar dereference app, which is null until then.
struct FindFixture : ::testing::Test {
    TestBench t;
    QString file;
    std::unique_ptr<Application> app;

    void open(const QByteArray& text) {
        file = t.path("work/Main.java");
        write_file(file, text);
        // The file is passed as a program argument, so the main window opens with it loaded.
        app = std::make_unique<Application>(t.path("prog/Varmo-mini"), QStringList{file},
                                            t.path("work"), &t.dialogs, &t.launcher);
        show_window(app->mainWindow());
        focus(&editor());
    }
    TForm1& form() { return app->mainWindow(); }
    SourceEditor& editor() { return form().editor(); }
    FindBar& bar() { return form().findBar(); }
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        // Qt::Key(key) only casts; the modifiers travel separately.
        QTest::keyClick(target, Qt::Key(key), mods);
    }
    // Key events with their text (QTest::keyClicks drops letters outside Latin-1).
    void type(const QString& text) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
};

} // namespace

TEST_F(FindFixture, FindAsYouTypeNextPreviousAndNotFound) {
    open("class Счётчик {\n    int счёт = 0;\n    void add() { СЧЁТ++; счёт += 1; }\n}\n");
    // The word at the caret fills the field.
    editor().setCursorPosition(0, 8);
    press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar().isVisible());
    EXPECT_TRUE(bar().findField()->hasFocus());
    EXPECT_EQ(bar().findField()->text(), QStringLiteral("Счётчик"));
    EXPECT_EQ(editor().selectedBytes(), QByteArray("Счётчик"));

    // Typing searches from the caret; Cyrillic capitals fold.
    bar().findField()->clear();
    // The lowercase text also matches the capitalised start of the class name, because the search
    // folds case for Cyrillic letters.
    type(QStringLiteral("счёт"));
    EXPECT_EQ(editor().selectedBytes(), QByteArray("Счёт")); // inside "Счётчик", line 1
    press(Qt::Key_F3);
    EXPECT_EQ(editor().selectedBytes(), QByteArray("счёт"));
    EXPECT_EQ(editor().caretLine(), 2);
    press(Qt::Key_F3);
    EXPECT_EQ(editor().selectedBytes(), QByteArray("СЧЁТ"));
    press(Qt::Key_F3);
    press(Qt::Key_F3); // round the end
    EXPECT_EQ(editor().caretLine(), 1);
    EXPECT_EQ(bar().note(), QStringLiteral("Достигнут конец текста, поиск продолжен с начала"));
    press(Qt::Key_F3, Qt::ShiftModifier); // back round the start
    EXPECT_EQ(editor().caretLine(), 3);
    EXPECT_EQ(bar().note(), QStringLiteral("Достигнуто начало текста, поиск продолжен с конца"));

    // Match case and whole word.
    bar().matchCaseBox()->setChecked(true);
    // With case matched, only the lowercase spellings can be found.
    press(Qt::Key_F3);
    EXPECT_EQ(editor().selectedBytes(), QByteArray("счёт"));
    bar().matchCaseBox()->setChecked(false);
    bar().wholeWordBox()->setChecked(true);
    editor().SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0);
    press(Qt::Key_F3);
    EXPECT_EQ(editor().caretLine(), 2) << "the part of «Счётчик» is skipped";
    bar().wholeWordBox()->setChecked(false);

    // Not found: the bar says so and nothing moves.
    const long before = caret(editor());
    // The field still holds the earlier text, so the appended letters make a string found nowhere.
    type(QStringLiteral("xyz"));
    EXPECT_EQ(bar().note(), QStringLiteral("Не найдено"));
    EXPECT_EQ(caret(editor()), before);
    // Regular-expression characters are literal; an empty search says what to do.
    bar().findField()->clear();
    // Parentheses match literally, here in "add()".
    type(QStringLiteral("()"));
    EXPECT_EQ(editor().selectedBytes(), QByteArray("()"));
    bar().findField()->clear();
    // F3 with an empty field gives a prompt instead of searching.
    press(Qt::Key_F3);
    EXPECT_EQ(bar().note(), QStringLiteral("Введите текст для поиска"));

    // Escape closes the bar and gives the editor the focus back.
    type(QStringLiteral("add"));
    // Escape is pressed with the field focused, since closing the bar is what hands the focus
    // back.
    focus(bar().findField());
    press(Qt::Key_Escape);
    EXPECT_FALSE(bar().isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor().hasFocus(); }));
    // F3 from the editor searches on with the last text and shows the bar again.
    editor().SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0);
    press(Qt::Key_F3);
    EXPECT_TRUE(bar().isVisible());
    EXPECT_TRUE(editor().hasFocus());
    EXPECT_EQ(editor().selectedBytes(), QByteArray("add"));
    // Confirms that the whole sequence of searches edited nothing.
    EXPECT_EQ(
        editor().wholeText(),
        QByteArray(
            "class Счётчик {\n    int счёт = 0;\n    void add() { СЧЁТ++; счёт += 1; }\n}\n"));
}

TEST_F(FindFixture, ReplaceAllIsOneUndoStepAndCtrlSSavesIt) {
    open("int a = 1;\nint b = 2;\nshow(a + b);\n");
    press(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(bar().replaceField()->isVisible());
    bar().findField()->clear();
    type(QStringLiteral("int"));
    focus(bar().replaceField());
    type(QStringLiteral("long"));
    // «Заменить»: the first press replaces the selected match and selects the next.
    QTest::mouseClick(bar().findChild<QPushButton*>(QStringLiteral("ReplaceOne")), Qt::LeftButton);
    EXPECT_EQ(editor().wholeText(), QByteArray("long a = 1;\nint b = 2;\nshow(a + b);\n"));
    // Undone directly through Scintilla so that Replace All starts again from the original text.
    editor().SendScintilla(QsciScintillaBase::SCI_UNDO);
    QTest::mouseClick(bar().findChild<QPushButton*>(QStringLiteral("ReplaceAll")), Qt::LeftButton);
    // "show" holds no "int", so exactly two replacements happen.
    EXPECT_EQ(editor().wholeText(), QByteArray("long a = 1;\nlong b = 2;\nshow(a + b);\n"));
    EXPECT_EQ(bar().note(), QStringLiteral("Заменено совпадений: 2"));

    focus(&editor());
    // A single Ctrl+Z restores all of Replace All, which shows it made one undo step; Ctrl+Y then
    // redoes it before the save.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor().wholeText(), QByteArray("int a = 1;\nint b = 2;\nshow(a + b);\n"));
    press(Qt::Key_Y, Qt::ControlModifier);
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(read_file(file), QByteArray("long a = 1;\nlong b = 2;\nshow(a + b);\n"));
    // The fake dialogs collect error messages; an empty list means the save raised none.
    EXPECT_TRUE(t.dialogs.errors.isEmpty()) << t.dialogs.errors.join('\n').toStdString();
}

TEST_F(FindFixture, TextThatIsNotUtf8IsSearchedAndOnlyReplacedPartsChange) {
    // "// Привет" in Windows-1251, then ASCII.
    const QByteArray cp1251 = "// \xcf\xf0\xe8\xe2\xe5\xf2\nint x = 1;\n";
    // The first line's bytes are not valid UTF-8, and the editor must keep them as they are.
    open(cp1251);
    press(Qt::Key_F, Qt::ControlModifier);
    bar().findField()->clear();
    type(QStringLiteral("int"));
    EXPECT_EQ(editor().selectedBytes(), QByteArray("int"));
    press(Qt::Key_F3);
    EXPECT_EQ(editor().wholeText(), cp1251) << "a search changes no byte";
    press(Qt::Key_H, Qt::ControlModifier);
    bar().findField()->setText(QStringLiteral("x"));
    bar().replaceField()->setText(QStringLiteral("ё"));
    // Only the single 'x' changes; the bytes of the first line must come out exactly as they went
    // in.
    EXPECT_EQ(bar().replaceAll(), 1);
    EXPECT_EQ(editor().wholeText(), QByteArray("// \xcf\xf0\xe8\xe2\xe5\xf2\nint \xd1\x91 = 1;\n"));
}

TEST_F(FindFixture, GoToLineAsksAndAnswersOutOfRange) {
    QByteArray text;
    for (int i = 1; i <= 500; ++i)
        text += "line " + QByteArray::number(i) + "\n";
    open(text);
    // The fake dialog hands out queued answers, one for each question asked.
    t.dialogs.answers = {QStringLiteral("400")};
    press(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(t.dialogs.questions.size(), 1);
    EXPECT_EQ(t.dialogs.questions[0].kind, "text");
    // The prompt names the valid range taken from the line count.
    EXPECT_EQ(t.dialogs.questions[0].filterName, QStringLiteral("Номер строки (от 1 до 500):"));
    EXPECT_EQ(editor().caretLine(), 400);
    const long first = editor().SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const long shown = editor().SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    EXPECT_LE(first, 399);
    EXPECT_GT(first + shown, 399);

    // Above the range, below it, and not a number: each leaves the caret on 400 and shows exactly
    // one message ending with the range.
    for (const char* typed : {"501", "0", "десять"}) {
        t.dialogs.answers = {QString::fromUtf8(typed)};
        t.dialogs.infos.clear();
        press(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(editor().caretLine(), 400) << typed;
        ASSERT_EQ(t.dialogs.infos.size(), 1) << typed;
        EXPECT_TRUE(
            t.dialogs.infos[0].endsWith(QStringLiteral("Введите номер строки от 1 до 500.")))
            << t.dialogs.infos[0].toStdString();
    }
    // nullopt stands for a cancelled dialog, after which the caret must not move.
    t.dialogs.answers = {std::nullopt};
    press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(editor().caretLine(), 400);
}

TEST(FindBarAlone, AReadOnlyEditorRefusesReplacementButIsSearched) {
    QWidget window;
    SourceEditor preview(&window);
    preview.setWholeText("int a;\nint b;\n");
    preview.setReadOnly(true);
    FindBar bar(&preview, &window, &window);
    // The replace row is opened even though the editor is read-only.
    bar.openReplace();
    bar.findField()->setText(QStringLiteral("int"));
    bar.replaceField()->setText(QStringLiteral("long"));
    bar.findNext();
    EXPECT_EQ(preview.selectedBytes(), QByteArray("int"));
    // -1 marks a refusal, which keeps it distinct from a count of 0 matches.
    EXPECT_EQ(bar.replaceAll(), -1);
    EXPECT_EQ(bar.note(), QStringLiteral("Текст только для чтения: замена невозможна"));
    // replaceOne on the selected match must leave the text unchanged as well.
    bar.replaceOne();
    EXPECT_EQ(preview.wholeText(), QByteArray("int a;\nint b;\n"));
}

// Each search result is the result label's name and text for a screen reader, told by events
// on the label and as the description of the search field that has the focus; the same result
// twice is told twice. The field's clear button has a name.
TEST_F(FindFixture, EachResultIsReadAndToldToAScreenReader) {
    open("class A { int a; }\n");
    press(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(bar().isVisible());
    // The label that shows each search result; it is read through the accessibility interface.
    auto* label = bar().findChild<QLabel*>(QStringLiteral("FindNote"));
    ASSERT_NE(label, nullptr);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->textInterface(), nullptr);
    // Reads the label's whole text as a screen reader would, from 0 to characterCount.
    const auto text = [&] {
        QAccessibleTextInterface* shown = read->textInterface();
        return shown->text(0, shown->characterCount());
    };

    struct Case {
        const char* what;
        std::function<void()> act;
        QString result;
        // The control the result is told on: the one of the bar with the focus.
        QWidget* told;
    };
    auto* replaceAll = bar().findChild<QPushButton*>(QStringLiteral("ReplaceAll"));
    // The second case repeats the first result unchanged, so the events must fire even when the
    // text stays the same. The last case finds nothing because the third case already replaced the
    // only "int", and its result is told on the button, which has the focus.
    const Case cases[] = {
        {"no match",
         [&] {
             bar().findField()->clear();
             type(QStringLiteral("xyz"));
         },
         QStringLiteral("Не найдено"), bar().findField()},
        {"no match again", [&] { press(Qt::Key_Return); }, QStringLiteral("Не найдено"),
         bar().findField()},
        {"a replacement",
         [&] {
             bar().findField()->setText(QStringLiteral("int"));
             bar().replaceField()->setText(QStringLiteral("long"));
             bar().replaceAll();
         },
         QStringLiteral("Заменено совпадений: 1"), bar().findField()},
        {"«Заменить все» pressed with the keyboard, nothing left to replace",
         [&] {
             focus(replaceAll);
             press(Qt::Key_Space);
         },
         QStringLiteral("Не найдено"), replaceAll},
    };
    // The offscreen platform has no accessibility bridge: the events go to a listener.
    static QList<std::pair<QObject*, QAccessible::Event>> heard;
    // The list is static so the captureless lambda can reach it.
    EditorAccessible::setListener([](QAccessibleEvent* e) {
        heard.append({e->object(), e->type()});
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so only events caused by that case's action count.
        heard.clear();
        c.act();
        EXPECT_EQ(read->text(QAccessible::Name), c.result);
        EXPECT_EQ(text(), c.result);
        EXPECT_TRUE(heard.contains({label, QAccessible::NameChanged}));
        EXPECT_TRUE(heard.contains({label, QAccessible::TextUpdated}));
        EXPECT_EQ(c.told->accessibleDescription(), c.result);
        // Only that control holds the result (Qt tells of its description's change).
        for (QWidget* other :
             {static_cast<QWidget*>(bar().findField()), static_cast<QWidget*>(replaceAll)}) {
            if (other != c.told) {
                // The result sits only on the focused control; a stale copy on another would be
                // read out again.
                EXPECT_NE(other->accessibleDescription(), c.result);
            }
        }
    }
    // Removed so that later tests do not record into this test's list.
    EditorAccessible::setListener(nullptr);
    // Shows the replacement case really edited the text.
    EXPECT_EQ(editor().line(0), QByteArray("class A { long a; }"));

    // Every button, field and label of the bar has a name, the field's own clear button too.
    QStringList unnamed;
    for (QWidget* w : bar().findChildren<QWidget*>()) {
        if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLineEdit*>(w) &&
            !qobject_cast<QLabel*>(w))
            continue;
        // Only buttons, line edits and labels are checked; other child widgets are skipped.
        if (QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).isEmpty())
            unnamed << QString::fromLatin1(w->metaObject()->className()) + ' ' + w->objectName();
    }
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
    // The line edit's clear button is a QToolButton child that must have its own accessible name.
    QToolButton* clear = bar().findField()->findChild<QToolButton*>();
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(clear)->text(QAccessible::Name),
              QStringLiteral("Очистить"));
}

// The go-to-line question and every secondary window are wide enough for the whole title beside
// the window manager's buttons (taken as three squares as high as the title), at the default
// font and with the font made half as large again; the question's text fits too.
TEST(DialogWidths, TitlesAndTextsFitAtTheDefaultAndALargerFont) {
    // Saved so the application font can be restored after both scales, since the font is global.
    const QFont original = QApplication::font();
    for (const double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        QFont font = original;
        font.setPointSizeF(original.pointSizeF() * scale);
        QApplication::setFont(font);
        // Width of the bold title plus three squares as high as the title. For example, a title
        // 200 pixels wide at height 20 needs 260.
        const auto roomForTitle = [](const QWidget& w) {
            QFont bold = w.font();
            bold.setBold(true);
            const QFontMetrics metrics(bold);
            return metrics.horizontalAdvance(w.windowTitle()) + 3 * metrics.height();
        };
        TestBench t;
        QWidget parent;
        QtDialogs dialogs(&parent);
        int width = 0;
        int needed = 0;
        bool textFits = false;
        // askText runs a modal loop; this zero timer fires inside that loop, measures the active
        // modal dialog and rejects it so askText returns.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            width = dialog->width();
            needed = roomForTitle(*dialog);
            auto* label = dialog->findChild<QLabel*>();
            // False when the dialog has no label at all.
            textFits = label && label->width() >= label->sizeHint().width();
            static_cast<QDialog*>(dialog)->reject();
        });
        dialogs.askText(QStringLiteral("Перейти к строке"),
                        QStringLiteral("Номер строки (от 1 до 12345):"), QStringLiteral("1"));
        EXPECT_GE(width, needed);
        EXPECT_TRUE(textFits);

        // Built without files, only so its secondary windows can be measured at this font.
        Application app(t.path("prog/Varmo-mini"), {}, t.path("work"), &t.dialogs, &t.launcher);
        const SecondaryWindows s = app.secondaryWindows();
        for (QWidget* w : QList<QWidget*>{s.form2, s.form3, s.form4, s.form5, s.form6, s.form7,
                                          s.form8, s.form9}) {
            w->show();
            // Lets the layout settle the width after show, before it is measured.
            QApplication::processEvents();
            EXPECT_GE(w->width(), roomForTitle(*w)) << w->objectName().toStdString();
            w->hide();
        }
    }
    QApplication::setFont(original);
}
