/*
 * Tests the keyword list window TForm4 against files in a temporary folder. Each test writes
 * key_java.ini into the folder set as pr_dir, calls FormActivate to load it into the list, then
 * clicks the buttons and checks the list items, the file on disk, the errors the fake dialogs
 * collected and the test editor's completion entries. Calls wrapped in t.bench.run report their
 * failures into t.dialogs.errors. One test, when as_unprivileged_role() gives no role, starts
 * run_as_unprivileged with its own name and a folder holding a read-only file.
 */
#include "editing/TForm4.h"
#include "editor/SourceEditor.h"
#include "support/fakes.h"

#include <QAccessible>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct KeywordWindow : ::testing::Test {
    TestBench t;
    TForm4 form{t.bench};

    // pr_dir points at the bench's temporary folder, with a trailing slash; file() names
    // key_java.ini in that folder.
    KeywordWindow() { t.state.pr_dir = t.dir.path() + "/"; }

    QString file() const { return t.path("key_java.ini"); }
    QPushButton* button(const char* name) {
        return form.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // A real mouse click rather than a direct call to the slot, so each button's own connection is
    // exercised.
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // Gives an empty string when nothing is selected, which is how the search cases express "not
    // found".
    QString selected() {
        const auto items = form.listBox().selectedItems();
        return items.isEmpty() ? QString() : items.first()->text();
    }
};

} // namespace

TEST_F(KeywordWindow, HasItsListFieldAndSixButtons) {
    EXPECT_EQ(form.objectName(), "Form4");
    EXPECT_EQ(form.windowTitle(), "Список ключевых слов");
    EXPECT_EQ(form.size(), QSize(681, 564));
    EXPECT_EQ(form.listBox().objectName(), "ListBox1");
    EXPECT_EQ(form.edit().objectName(), "Edit1");
    const std::pair<const char*, const char*> buttons[] = {
        {"Button3", "Добавить"},   {"Button6", "Поиск"},     {"Button4", "Удалить"},
        {"Button1", "Сортировка"}, {"Button2", "Сохранить"}, {"Button5", "Выход"}};
    // Positions mapped into the form must strictly grow in array order, so the six buttons stand
    // in one column, top to bottom.
    int lastY = -1;
    form.show();
    for (const auto& [name, caption] : buttons) {
        QPushButton* b = button(name);
        ASSERT_TRUE(b) << name;
        EXPECT_EQ(b->text(), QString::fromUtf8(caption));
        EXPECT_EQ(b->size(), QSize(104, 33));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(caption));
        const int y = b->mapTo(&form, QPoint(0, 0)).y();
        EXPECT_GT(y, lastY) << name; // one column, in this order from the top
        lastY = y;
    }
    form.hide();
}

TEST_F(KeywordWindow, SearchIgnoresCaseForCyrillicAndLatinAndNeedsTheWholeText) {
    write_file(file(), "System\nпривет\nString\nЁлка\n");
    form.FormActivate();
    // The same cases run first on the file's order and then after Button1 sorts, so the search
    // must not depend on the order.
    for (bool sortedFirst : {false, true}) {
        if (sortedFirst)
            click("Button1");
        struct Case {
            QString typed;
            QString found; // empty: nothing selected
        } cases[] = {{"ПРИВЕТ", "привет"}, {"string", "String"}, {"SYSTEM", "System"},
                     {"ёлка", "Ёлка"},     {"прив", ""},         {"Str", ""}};
        // Each case is checked twice: after the text change alone, and again after "Поиск"; "прив"
        // and "Str" are only prefixes and must select nothing.
        for (const Case& c : cases) {
            form.edit().setText(c.typed); // every change searches
            EXPECT_EQ(selected(), c.found) << c.typed.toStdString() << " sorted " << sortedFirst;
            click("Button6");
            EXPECT_EQ(selected(), c.found) << c.typed.toStdString();
        }
    }
}

TEST_F(KeywordWindow, SortIsLocaleAwareAndLastsAddingInPlaceAndAcrossReloads) {
    write_file(file(), "яблоко\nZebra\nбанан\napple\nАрбуз\nBall\n");
    form.FormActivate();
    click("Button1");
    // Latin comes before Cyrillic and case is ignored: "Ball" falls between "apple" and "Zebra",
    // "Арбуз" before "банан".
    const QStringList sortedItems = {"apple", "Ball", "Zebra", "Арбуз", "банан", "яблоко"};
    EXPECT_EQ(form.items(), sortedItems);
    form.edit().setText("Вишня");
    // Added while sorted, "Вишня" lands between "банан" and "яблоко" instead of at the end.
    click("Button3");
    EXPECT_EQ(form.items(),
              (QStringList{"apple", "Ball", "Zebra", "Арбуз", "банан", "Вишня", "яблоко"}));
    // The file itself is unsorted; a reload comes out sorted.
    form.FormActivate();
    // The reload reads the unsorted file, yet sorted() stays true and the items come out sorted.
    EXPECT_EQ(form.items(), sortedItems);
    EXPECT_TRUE(form.sorted());
}

TEST_F(KeywordWindow, AddDeleteSaveWritesLfAndReadsCrLf) {
    // CRLF endings, a blank line and a duplicate "for" load as four items, blank and duplicate
    // included.
    write_file(file(), "for\r\nwhile\r\n\r\nfor\r\n");
    form.FormActivate();
    EXPECT_EQ(form.items(), (QStringList{"for", "while", "", "for"}));
    form.edit().setText("if (a) { b; }");
    click("Button3");
    form.edit().setText("");
    click("Button3"); // an empty entry, no check
    form.edit().setText("while");
    // Typing "while" selects it by search, so this click removes it; the next click finds no
    // selection.
    click("Button4");
    click("Button4"); // nothing selected any more: nothing happens
    click("Button2");
    // Every item, the trailing empty entry too, ends in LF, which gives the closing "\n\n".
    EXPECT_EQ(read_file(file()), QByteArray("for\n\nfor\nif (a) { b; }\n\n"));
    EXPECT_TRUE(t.dialogs.errors.isEmpty());
}

TEST_F(KeywordWindow, MissingFileReportsAndKeepsTheList) {
    write_file(file(), "a\nb\n");
    form.FormActivate();
    QFile::remove(file());
    // The file is gone after the first load; the reload inside bench.run must raise exactly one
    // error naming it.
    t.bench.run([this] { form.FormActivate(); });
    ASSERT_EQ(t.dialogs.errors.size(), 1);
    EXPECT_TRUE(t.dialogs.errors[0].contains("key_java.ini"));
    EXPECT_EQ(form.items(), (QStringList{"a", "b"}));
    // "Выход" without the file: the error, the completion list stays, the window stays open.
    t.editor.setCompletionEntries({"old"});
    form.show();
    // "Выход" reloads the completion list from the file; with the file missing that is a second
    // error.
    click("Button5");
    EXPECT_EQ(t.dialogs.errors.size(), 2);
    EXPECT_EQ(t.editor.completionEntries(), QByteArrayList{"old"});
    EXPECT_TRUE(form.isVisible());
    form.hide();
}

TEST_F(KeywordWindow, ExitReloadsTheCompletionListFromTheSavedFile) {
    write_file(file(), "alpha\nbeta\n");
    t.editor.setCompletionEntries({"alpha", "beta"});
    form.FormActivate();
    form.edit().setText("System.out.println(\"Готово\");");
    click("Button3");
    form.show();
    // Exit rereads the unchanged file, so the entry added but not saved stays out of the
    // completion list.
    click("Button5"); // without saving: the file is unchanged
    EXPECT_EQ(t.editor.completionEntries(), (QByteArrayList{"alpha", "beta"}));
    EXPECT_FALSE(form.isVisible());

    form.FormActivate();
    form.edit().setText("System.out.println(\"Готово\");");
    click("Button3");
    // Once saved, the next exit appends the new line, encoded as UTF-8, to the completion entries.
    click("Button2");
    form.show();
    click("Button5");
    EXPECT_EQ(
        t.editor.completionEntries(),
        (QByteArrayList{"alpha", "beta", QString("System.out.println(\"Готово\");").toUtf8()}));

    // Ctrl+Space and Enter in the real editor offer the new entry.
    t.editor.resize(600, 400);
    t.editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.editor));
    t.editor.activateWindow();
    t.editor.setFocus();
    t.setText("Sys\n");
    // The caret goes after "Sys"; Ctrl+Space offers the one entry starting with it and Return puts
    // it in place of the prefix.
    t.editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 3L);
    QTest::keyClick(t.editor.viewport(), Qt::Key_Space, Qt::ControlModifier);
    QTest::keyClick(t.editor.viewport(), Qt::Key_Return);
    EXPECT_EQ(t.editor.wholeText(), QString("System.out.println(\"Готово\");\n").toUtf8());
}

TEST_F(KeywordWindow, TenThousandEntriesLoadSortAndSearch) {
    QByteArray big;
    for (int i = 0; i < 10000; ++i)
        big += "слово" + QByteArray::number(10000 - i) + "\r\n";
    write_file(file(), big);
    form.FormActivate();
    ASSERT_EQ(form.listBox().count(), 10000);
    click("Button1");
    form.edit().setText("СЛОВО5000");
    EXPECT_EQ(selected(), "слово5000");
}

TEST_F(KeywordWindow, UnwritableFileAsAnUnprivilegedUser) {
    const QString role = as_unprivileged_role();
    // With a role given, pr_dir points at the folder with the read-only file: adding still changes
    // the list, but saving gives one error naming the file.
    if (!role.isEmpty()) {
        t.state.pr_dir = role + "/";
        form.FormActivate();
        form.edit().setText("new");
        t.bench.run([this] { form.Button3Click(); });
        t.bench.run([this] { form.Button2Click(); });
        ASSERT_EQ(t.dialogs.errors.size(), 1);
        EXPECT_TRUE(t.dialogs.errors[0].contains("key_java.ini"));
        EXPECT_EQ(form.items(), (QStringList{"kept", "new"}));
        return;
    }
    QTemporaryDir dir("/tmp/varmo-keys-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    write_file(dir.path() + "/key_java.ini", "kept\n");
    // The file is made readable by everyone and writable by no one, and the folder opened to all,
    // before the unprivileged run.
    QFile::setPermissions(dir.path() + "/key_java.ini",
                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    open_folder_to_all(dir.path());
    bool skipped = false;
    const QString failure = run_as_unprivileged("KeywordWindow.UnwritableFileAsAnUnprivilegedUser",
                                                dir.path(), &skipped);
    if (skipped)
        GTEST_SKIP() << "needs root and setpriv to switch to an unprivileged user";
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    // The failed save must leave the file's bytes as they were.
    EXPECT_EQ(read_file(dir.path() + "/key_java.ini"), QByteArray("kept\n"));
}
