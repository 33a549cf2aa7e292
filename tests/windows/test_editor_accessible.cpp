/*
 * Checks SourceEditor's accessible text interface. The tests fill the editor with UTF-8 bytes and
 * place the caret by byte through Scintilla, while every offset and count the interface takes or
 * gives is in UTF-16 units like QString's. The fixture shows the editor and fetches the interface
 * that the tests query for text, caret, selection and boundaries. Announced events reach the free
 * function record through EditorAccessible::setListener, which appends them to the list that the
 * global pointer heard points to; each capture sets heard first and removes the listener before
 * clearing it.
 */
#include "editor/EditorAccessible.h"
#include "editor/SourceEditor.h"
#include "editor/reindent.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct EditorAccessibleTest : ::testing::Test {
    SourceEditor editor;
    QAccessibleTextInterface* text = nullptr;

    void SetUp() override {
        editor.resize(600, 400);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&editor);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->role(), QAccessible::EditableText);
        text = a->textInterface();
        ASSERT_TRUE(text);
    }
};

// Three lines with two-byte letters and a character outside the basic plane (two UTF-16 units).
const QString kText = QStringLiteral("class Привет {\n    // \U0001F600 ок\n}");

} // namespace

TEST_F(EditorAccessibleTest, TextAndOffsetsAreUtf16LikeQString) {
    editor.setWholeText(kText.toUtf8() + '\n');
    // The '\n' added for setWholeText is not counted; the count equals kText's 29 units.
    ASSERT_EQ(text->characterCount(), kText.size());
    EXPECT_EQ(text->text(0, text->characterCount()), kText);
    // Pairs are [start, end) UTF-16 ranges: 6–12 is "Привет", 22–24 the emoji's two units, 14–15
    // the first newline, and 20–27 spans the emoji from inside the second line.
    const int cases[][2] = {{0, 5}, {6, 12}, {15, 22}, {22, 24}, {20, 27}, {14, 15}};
    for (const auto& c : cases)
        EXPECT_EQ(text->text(c[0], c[1]), kText.mid(c[0], c[1] - c[0])) << c[0] << "-" << c[1];
}

TEST_F(EditorAccessibleTest, CaretAndSelectionAsOffsets) {
    editor.setWholeText(kText.toUtf8() + '\n');
    // Line 2 (0-based 1), after "    // 😀 " : byte column 4 + 3 + 4 + 1 = 12.
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                         editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 1L) + 12);
    // The line starts at UTF-16 offset 15, and 4 + 3 + 2 + 1 units later is 25, where "ок" begins.
    EXPECT_EQ(text->cursorPosition(), kText.indexOf(QStringLiteral("ок")));

    text->setCursorPosition(kText.indexOf(QLatin1Char('}')));
    // '}' is at offset 28, on the third line.
    EXPECT_EQ(editor.caretLine(), 3);

    EXPECT_EQ(text->selectionCount(), 0);
    const int from = kText.indexOf(QStringLiteral("Привет"));
    // Selecting units 6 to 12 must select the 12 UTF-8 bytes of "Привет".
    text->setSelection(0, from, from + 6);
    EXPECT_EQ(editor.selectedBytes(), QStringLiteral("Привет").toUtf8());
    ASSERT_EQ(text->selectionCount(), 1);
    int s = -1;
    int e = -1;
    text->selection(0, &s, &e);
    EXPECT_EQ(s, from);
    EXPECT_EQ(e, from + 6);
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);
}

TEST_F(EditorAccessibleTest, LinesWordsAndCharactersAtAnOffset) {
    editor.setWholeText(kText.toUtf8() + '\n');
    int s = -1;
    int e = -1;
    const int ok = kText.indexOf(QStringLiteral("ок"));
    // A line includes its '\n'; this one starts at 15, just after the first newline.
    EXPECT_EQ(text->textAtOffset(ok, QAccessible::LineBoundary, &s, &e),
              QStringLiteral("    // \U0001F600 ок\n"));
    EXPECT_EQ(s, kText.indexOf(QLatin1Char('\n')) + 1);
    // Offset 26 lies inside "ок", so the word found starts at 25.
    EXPECT_EQ(text->textAtOffset(ok + 1, QAccessible::WordBoundary, &s, &e), QStringLiteral("ок"));
    EXPECT_EQ(s, ok);
    // Offset 22 is the emoji's first unit; a character boundary returns both units.
    EXPECT_EQ(text->textAtOffset(ok - 3, QAccessible::CharBoundary, &s, &e),
              QStringLiteral("\U0001F600"));
    EXPECT_EQ(text->textBeforeOffset(ok, QAccessible::LineBoundary, &s, &e),
              QStringLiteral("class Привет {\n"));
    // The last line has no trailing newline.
    EXPECT_EQ(text->textAfterOffset(ok, QAccessible::LineBoundary, &s, &e), QStringLiteral("}"));
}

TEST_F(EditorAccessibleTest, FollowsEditsAndKeepsInvalidBytesAsOneCharacterEach) {
    // The two middle bytes are not valid UTF-8 and count as one character each, so 1 + 2 + 1 = 4.
    editor.setWholeText("a\xCF\xF0z\n");
    EXPECT_EQ(text->characterCount(), 4);
    editor.insertLine(0, QStringLiteral("первая").toUtf8());
    // The inserted line adds 6 letters and its newline, so "z" moves from 3 to 10.
    EXPECT_EQ(text->characterCount(), 6 + 1 + 4);
    EXPECT_EQ(text->text(0, 6), QStringLiteral("первая"));
    EXPECT_EQ(text->text(10, 11), QStringLiteral("z"));
}

TEST_F(EditorAccessibleTest, LargeTextEndIsReachedByLine) {
    QByteArray big;
    for (int i = 0; i < 100000; ++i)
        big += "    int строка" + QByteArray::number(i) + " = 1;\n";
    editor.setWholeText(big);
    editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    const int caret = text->cursorPosition();
    // The count leaves out the final '\n', so the document end sits one unit before the QString
    // size.
    EXPECT_EQ(caret, QString::fromUtf8(big).size() - 1);
    int s = -1;
    int e = -1;
    // The unit just before the end is in the last line, which is returned without its newline.
    EXPECT_EQ(text->textAtOffset(caret - 1, QAccessible::LineBoundary, &s, &e),
              QStringLiteral("    int строка99999 = 1;"));
}

namespace {

// What the editor tells assistive technology while accessibility is active.
struct Heard {
    QString kind;
    int offset;
    QString text;
};
// Null outside a capture, so record drops anything announced then.
QList<Heard>* heard = nullptr;

// Keeps only text insertions, removals and caret moves, each with its UTF-16 offset and, for the
// first two, its text.
void record(QAccessibleEvent* event) {
    if (!heard)
        return;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
        heard->append({QStringLiteral("insert"), e->changePosition(), e->textInserted()});
        break;
    }
    case QAccessible::TextRemoved: {
        auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
        heard->append({QStringLiteral("remove"), e->changePosition(), e->textRemoved()});
        break;
    }
    case QAccessible::TextCaretMoved: {
        auto* e = static_cast<QAccessibleTextCursorEvent*>(event);
        heard->append({QStringLiteral("caret"), e->cursorPosition(), QString()});
        break;
    }
    default:
        break;
    }
}

} // namespace

TEST_F(EditorAccessibleTest, TypingAndCaretMovesAreAnnounced) {
    editor.setWholeText(QStringLiteral("class Привет {}\n").toUtf8());
    QList<Heard> events;
    heard = &events;
    // The offscreen platform has no accessibility bridge: the events go to a listener.
    EditorAccessible::setListener(record);
    editor.activateWindow();
    editor.setFocus();
    // GOTOPOS takes bytes: 18 for "class Привет", while the announced offset is 12 units.
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, long(QByteArray("class Привет").size()));
    // A key event with no key code but with text delivers "ы" as typed input.
    QTest::sendKeyEvent(QTest::Click, editor.viewport(), Qt::Key_unknown, QStringLiteral("ы"),
                        Qt::NoModifier);
    QTest::keyClick(editor.viewport(), Qt::Key_Backspace);
    QApplication::processEvents();
    EditorAccessible::setListener(nullptr);
    heard = nullptr;

    const auto find = [&](const QString& kind) {
        QList<Heard> out;
        for (const Heard& h : events) {
            if (h.kind == kind)
                out << h;
        }
        return out;
    };
    const QList<Heard> inserted = find(QStringLiteral("insert"));
    // Exactly one insertion and one removal are expected, both at 12; caret moves may repeat, so
    // only the last one is checked.
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0].offset, 12);
    EXPECT_EQ(inserted[0].text, QStringLiteral("ы"));
    const QList<Heard> removed = find(QStringLiteral("remove"));
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0].offset, 12);
    EXPECT_EQ(removed[0].text, QStringLiteral("ы"));
    const QList<Heard> caret = find(QStringLiteral("caret"));
    ASSERT_FALSE(caret.isEmpty());
    EXPECT_EQ(caret.last().offset, 12);
}

// Re-indenting, and undoing it, reach assistive technology as one removal and one insertion of
// the changed part, not one per line: a reader that applies them has the editor's text.
TEST_F(EditorAccessibleTest, ReindentingIsAnnouncedAsOneChange) {
    const QByteArray before =
        QStringLiteral("// Привет\nclass Привет {\nint а;\n// ок\nint б;\n}").toUtf8();
    const QByteArray after = reindent_java(before).text;
    ASSERT_NE(after, before);
    editor.setWholeText(before);
    QApplication::processEvents();
    QString model = text->text(0, text->characterCount());
    // Replays the announced removals and insertions on a local copy of the text and checks each
    // removed text against it. It requires exactly one of each and a result equal to the editor's
    // text.
    const auto apply = [&](auto change) {
        QList<Heard> events;
        heard = &events;
        EditorAccessible::setListener(record);
        change();
        QApplication::processEvents();
        EditorAccessible::setListener(nullptr);
        heard = nullptr;
        int removed = 0;
        int inserted = 0;
        for (const Heard& h : events) {
            if (h.kind == QStringLiteral("remove")) {
                ++removed;
                // A removal must name the text that the model holds at that offset.
                ASSERT_EQ(model.mid(h.offset, h.text.size()), h.text);
                model.remove(h.offset, h.text.size());
            } else if (h.kind == QStringLiteral("insert")) {
                ++inserted;
                model.insert(h.offset, h.text);
            }
        }
        EXPECT_EQ(removed, 1);
        EXPECT_EQ(inserted, 1);
        EXPECT_EQ(model, text->text(0, text->characterCount()));
    };
    apply([&] { editor.replaceIndentation(after, 2); });
    EXPECT_EQ(model, QString::fromUtf8(after));
    apply([&] { editor.undoEdit(); });
    EXPECT_EQ(model, QString::fromUtf8(before));
}
