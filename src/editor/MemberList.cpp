/*
 * Fills, sizes and places the completion list that sits beside the editor while the editor keeps
 * the keyboard focus. setRows swaps in new entries and selects the first, and moveSelection moves
 * the selection within the list's ends. Each change of current row reaches announce, which scrolls
 * the row into view and, while EditorAccessible is announcing, reports the row as focused and
 * selected. showAt works out the list's size from its rows and keeps it on the screen under the
 * caret's line.
 */
#include "editor/MemberList.h"

#include "editor/EditorAccessible.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

MemberList::MemberList(QWidget* editor) : QListWidget(editor) {
    setObjectName(QStringLiteral("MemberList"));
    setAccessibleName(QStringLiteral("Варианты дополнения"));
    // A window of its own that shows without taking the focus from the editor.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    if (editor)
        setFont(editor->font());
    connect(this, &QListWidget::currentRowChanged, this, &MemberList::announce);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { Q_EMIT chosen(row(item)); });
}

void MemberList::setRows(const QStringList& rows) {
    // With signals blocked, clearing and refilling emit no currentRowChanged for rows that are
    // being replaced.
    blockSignals(true);
    clear();
    addItems(rows);
    blockSignals(false);
    if (!rows.isEmpty()) {
        setCurrentRow(0);
        announce(0);
    }
}

void MemberList::moveSelection(int rows) {
    if (count() == 0)
        return;
    // With 5 rows and row 3 current, a move of 4 gives 7, clamped to 4; a move of -10 stops at 0.
    setCurrentRow(std::clamp(currentRow() + rows, 0, count() - 1));
}

void MemberList::announce(int row) {
    if (row < 0 || row >= count())
        return;
    scrollToItem(item(row));
    if (!EditorAccessible::announcing())
        return;
    // The editor keeps the keyboard focus, so the list says itself which entry is selected.
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(row);
    EditorAccessible::announce(&focus);
    QAccessibleEvent selection(this, QAccessible::Selection);
    selection.setChild(row);
    EditorAccessible::announce(&selection);
}

void MemberList::showAt(const QRect& line) {
    int rowHeight = sizeHintForRow(0);
    // With no rows, sizeHintForRow gives no usable height, so the font's line height is used.
    if (rowHeight <= 0)
        rowHeight = fontMetrics().height();
    const int rows = std::min(count(), kRows);
    // For example, 20 rows of 18 px with a 1 px frame show 12 rows: 12 × 18 + 2 = 218 px, with the
    // scroll bar on.
    const int height = rows * rowHeight + 2 * frameWidth();
    int width = kMinWidth;
    for (int i = 0; i < count(); ++i)
        width = std::max(width, fontMetrics().horizontalAdvance(item(i)->text()) + 24);
    width = std::min(width + verticalScrollBar()->sizeHint().width(), kMaxWidth);
    setVerticalScrollBarPolicy(count() > kRows ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    QScreen* screen = QGuiApplication::screenAt(line.topLeft());
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 4096, 4096);
    int y = line.bottom() + 1;
    // The list moves above the line only if it overflows below and fits above; otherwise it stays
    // below.
    if (y + height > area.bottom() + 1 && line.top() - height >= area.top())
        y = line.top() - height;
    // The list is shifted left to end at the screen's right edge, but never past the left edge.
    const int x = std::max(area.left(), std::min(line.left(), area.right() + 1 - width));
    setGeometry(x, y, width, height);
    show();
}
