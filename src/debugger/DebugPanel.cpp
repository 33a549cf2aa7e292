/*
 * Fills the debugger panel from a stop. The stack list is built from the stop's frames, grouped
 * into rows by frame_rows. The variable tree is built from the shown frame's variables, and nodes
 * whose children the stop kept are filled and expanded at once. Opening a node that still has
 * children to ask for adds a waiting row and emits childrenWanted; addChildren later swaps that
 * row for what was read, plus a "more" row while elements remain. Item roles carry each node's
 * path, object id, length and loading state, which itemAt uses to find a node by path. The
 * filling_ flag is set around the panel's own refills so the selection and expansion signals they
 * cause are not reported as the pupil's actions.
 */
#include "debugger/DebugPanel.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Roles of column 0: the path is a node's key for itemAt and the signals, and note rows have none,
// which is how addChildren tells them apart; id and length come from the variable's value.
enum Role : int {
    kPathRole = Qt::UserRole,
    kIdRole,
    kLengthRole,
    // 0: no children; 1: children to ask for; 2: asked or shown.
    kStateRole,
    // A row that reads more elements: the index of its first one.
    kMoreRole,
};

// Shown under a node of a past stop whose children were not kept, since a past stop cannot ask the
// program.
const QString kNotKept = QStringLiteral("(содержимое на этой остановке не сохранено)");
const QString kChanged = QStringLiteral("значение изменилось");
const QColor kChangedColour(0xB0, 0x00, 0x60);

// Both columns get the same accessible text, so either cell reads as the whole row.
void name_item(QTreeWidgetItem* item, const QString& text) {
    item->setData(0, Qt::AccessibleTextRole, text);
    item->setData(1, Qt::AccessibleTextRole, text);
}

// Note rows (the statics header, the waiting row, the "more" row) carry no path role.
QTreeWidgetItem* note_item(const QString& text) {
    auto* item = new QTreeWidgetItem(QStringList{text});
    name_item(item, text);
    return item;
}

} // namespace

DebugPanel::DebugPanel(const QList<QAction*>& commands, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DebugPanel"));
    setAccessibleName(QStringLiteral("Отладка"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);

    // The commands have a row of their own, so that a long status (an exception's explanation,
    // a stop of the past) never pushes one behind the toolbar's overflow arrow; the status
    // wraps in the row below.
    tools_ = new QToolBar(this);
    tools_->setObjectName(QStringLiteral("DebugToolBar"));
    tools_->setAccessibleName(QStringLiteral("Команды отладки"));
    tools_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* action : commands)
        tools_->addAction(action);
    column->addWidget(tools_);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("DebugStatus"));
    status_->setAccessibleName(QStringLiteral("Состояние отладки"));
    status_->setWordWrap(true);
    status_->setContentsMargins(4, 0, 4, 0);
    status_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    status_->setFocusPolicy(Qt::TabFocus);
    column->addWidget(status_);

    auto* split = new QSplitter(Qt::Horizontal, this);
    stack_ = new QListWidget(split);
    stack_->setObjectName(QStringLiteral("DebugStack"));
    stack_->setAccessibleName(QStringLiteral("Стек вызовов"));
    tree_ = new QTreeWidget(split);
    tree_->setObjectName(QStringLiteral("DebugVariables"));
    tree_->setAccessibleName(QStringLiteral("Переменные"));
    tree_->setColumnCount(2);
    tree_->setHeaderLabels({QStringLiteral("Имя"), QStringLiteral("Значение")});
    tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    split->addWidget(stack_);
    split->addWidget(tree_);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    column->addWidget(split, 1);

    // A row may stand for several frames, and the signal gives the row's first frame; changes made
    // while filling_ is set are not the pupil's and are ignored.
    connect(stack_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling_ && row >= 0 && row < rows_.size())
            Q_EMIT frameChosen(rows_.at(row).frame);
    });
    stack_->installEventFilter(this);
    connect(tree_, &QTreeWidget::itemExpanded, this, &DebugPanel::onExpanded);
    // Collapses are reported only for nodes of a live stop, and not while the panel refills
    // itself.
    connect(tree_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        const QString path = item->data(0, kPathRole).toString();
        if (!filling_ && !past_ && !path.isEmpty())
            Q_EMIT nodeToggled(path, false);
    });
    connect(tree_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item, int) { onActivated(item); });
}

bool DebugPanel::eventFilter(QObject* watched, QEvent* event) {
    // Tab into the stack starts at the shown frame's row, not at the first.
    if (watched == stack_ && event->type() == QEvent::FocusIn && !stack_->currentItem() &&
        shownRow_ >= 0 && shownRow_ < stack_->count()) {
        // filling_ keeps this setCurrentRow from emitting frameChosen for the frame already shown.
        filling_ = true;
        stack_->setCurrentRow(shownRow_);
        filling_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

void DebugPanel::setStatus(const QString& text) {
    status_->setText(text);
}

QString DebugPanel::status() const {
    return status_->text();
}

void DebugPanel::clearStop() {
    filling_ = true;
    rows_.clear();
    shownRow_ = -1;
    stack_->clear();
    tree_->clear();
    filling_ = false;
}

void DebugPanel::showStop(const DebugStop& stop, const QSet<QString>& changed, bool past) {
    filling_ = true;
    rows_ = frame_rows(stop.frames);
    stack_->clear();
    int current = 0;
    // The chosen row is the one whose range [frame, frame+count) holds stop.frame; a row with
    // frame 2 and count 3 covers frames 2 to 4, so stop.frame 3 picks it, and if no row matches,
    // row 0 is used.
    for (int i = 0; i < rows_.size(); ++i) {
        stack_->addItem(rows_.at(i).text);
        if (stop.frame >= rows_.at(i).frame && stop.frame < rows_.at(i).frame + rows_.at(i).count)
            current = i;
    }
    // The shown frame's row is selected; it becomes the current row (which assistive technology
    // takes for where the focus is) only when the list has the focus, or once it gets it.
    shownRow_ = rows_.isEmpty() ? -1 : current;
    if (shownRow_ >= 0) {
        if (stack_->hasFocus())
            stack_->setCurrentRow(shownRow_);
        else
            stack_->item(shownRow_)->setSelected(true);
    }
    filling_ = false;
    showVariables(stop, changed, past);
}

void DebugPanel::showVariables(const DebugStop& stop, const QSet<QString>& changed, bool past) {
    filling_ = true;
    past_ = past;
    tree_->clear();
    QTreeWidgetItem* statics = nullptr;
    for (const DebugVariable& v : stop.variables) {
        const QString path = variable_path(v);
        QTreeWidgetItem* item = makeItem(v, path, changed);
        // Static fields go under one header made at the first static variable, so a frame without
        // statics shows no header.
        if (v.kind == QLatin1String("static")) {
            if (!statics) {
                statics = note_item(QStringLiteral("Статические поля"));
                tree_->addTopLevelItem(statics);
            }
            statics->addChild(item);
        } else {
            tree_->addTopLevelItem(item);
        }
        // Kept children are filled while filling_ is set, so the expansions fill makes neither
        // emit nodeToggled nor ask for children.
        fill(item, path, stop, changed);
    }
    if (statics)
        statics->setExpanded(true);
    // Without the focus the tree has no current row (which assistive technology would take for
    // the focus); Tab into it starts at the first.
    if (tree_->hasFocus() && tree_->topLevelItemCount() > 0)
        tree_->setCurrentItem(tree_->topLevelItem(0));
    // The rows are laid out now, not at the next turn of the event loop, so that whoever reads
    // the tree (assistive technology asks for its rows by number) reads this stop's.
    tree_->doItemsLayout();
    filling_ = false;
}

QTreeWidgetItem* DebugPanel::makeItem(const DebugVariable& v, const QString& path,
                                      const QSet<QString>& changed) {
    const QString value = value_text(v.value);
    auto* item = new QTreeWidgetItem(QStringList{v.name, value});
    name_item(item, v.name + QStringLiteral(" = ") + value);
    item->setData(0, kPathRole, path);
    item->setData(0, kIdRole, v.value.id);
    item->setData(0, kLengthRole, v.value.length);
    item->setToolTip(1, v.type);
    const bool expandable = value_expandable(v.value);
    // State 1 marks a node whose children are asked for on opening; the indicator shows before any
    // child exists.
    item->setData(0, kStateRole, expandable ? 1 : 0);
    if (expandable)
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    // Changes are keyed by path, so the same name under another parent is coloured only if its own
    // path changed.
    if (changed.contains(path)) {
        for (int c = 0; c < 2; ++c) {
            item->setForeground(c, kChangedColour);
            item->setData(c, Qt::AccessibleDescriptionRole, kChanged);
        }
    }
    return item;
}

void DebugPanel::fill(QTreeWidgetItem* item, const QString& path, const DebugStop& stop,
                      const QSet<QString>& changed) {
    const auto kept = stop.children.constFind(path);
    // Without kept children the node stays closed in state 1 (or 0) and asks when opened.
    if (kept == stop.children.cend())
        return;
    item->setData(0, kStateRole, 2);
    for (const DebugVariable& child : kept.value()) {
        const QString childPath = child_path(path, child.name);
        QTreeWidgetItem* c = makeItem(child, childPath, changed);
        item->addChild(c);
        fill(c, childPath, stop, changed);
    }
    const qint64 length = item->data(0, kLengthRole).toLongLong();
    // A "more" row appears only on live stops, when the kept children are array elements and fewer
    // than the length: with length 250 and 100 kept, the row reads more from index 100.
    if (!past_ && length > kept.value().size() && !kept.value().isEmpty() &&
        kept.value().constFirst().kind == QLatin1String("element")) {
        auto* more = note_item(QStringLiteral("Показать ещё (всего %1)").arg(length));
        more->setData(0, kMoreRole, int(kept.value().size()));
        item->addChild(more);
    }
    item->setExpanded(true);
}

void DebugPanel::addChildren(const QString& path, int from, const QList<DebugVariable>& items,
                             const QSet<QString>& changed) {
    QTreeWidgetItem* item = itemAt(path);
    // A reply for a node no longer shown, for example after a new stop, is dropped.
    if (!item)
        return;
    filling_ = true;
    // The waiting row and an earlier "more" row go.
    for (int i = item->childCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* c = item->child(i);
        if (c->data(0, kPathRole).toString().isEmpty())
            delete item->takeChild(i);
    }
    for (const DebugVariable& child : items)
        item->addChild(makeItem(child, child_path(path, child.name), changed));
    const qint64 length = item->data(0, kLengthRole).toLongLong();
    // With from 100, 100 items and length 250, shown is 200, so another "more" row starts at 200;
    // the next reply of 50 items reaches 250 and adds none.
    const qint64 shown = from + items.size();
    if (!items.isEmpty() && items.constFirst().kind == QLatin1String("element") && shown < length) {
        auto* more = note_item(QStringLiteral("Показать ещё (всего %1)").arg(length));
        more->setData(0, kMoreRole, int(shown));
        item->addChild(more);
    }
    // Laid out at once, as in showVariables, so assistive technology reads the new rows.
    tree_->doItemsLayout();
    filling_ = false;
}

// Breadth-first over every item, collapsed ones included; the first item with the path wins.
QTreeWidgetItem* DebugPanel::itemAt(const QString& path) const {
    QList<QTreeWidgetItem*> todo;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        todo << tree_->topLevelItem(i);
    while (!todo.isEmpty()) {
        QTreeWidgetItem* item = todo.takeFirst();
        if (item->data(0, kPathRole).toString() == path)
            return item;
        for (int i = 0; i < item->childCount(); ++i)
            todo << item->child(i);
    }
    return nullptr;
}

void DebugPanel::reopen(const QString& path) {
    // No filling_ here, so the expansion passes through onExpanded as the pupil's would: it emits
    // nodeToggled and asks for children of a state 1 node.
    if (QTreeWidgetItem* item = itemAt(path); item && !item->isExpanded())
        item->setExpanded(true);
}

void DebugPanel::onExpanded(QTreeWidgetItem* item) {
    const QString path = item->data(0, kPathRole).toString();
    if (!filling_ && !past_ && !path.isEmpty())
        Q_EMIT nodeToggled(path, true);
    // Only state 1 nodes load; the state becomes 2 before asking, so closing and reopening does
    // not ask again.
    if (filling_ || item->data(0, kStateRole).toInt() != 1)
        return;
    item->setData(0, kStateRole, 2);
    // A past stop cannot be read from the program, so the node says its children were not kept.
    if (past_) {
        item->addChild(note_item(kNotKept));
        return;
    }
    item->addChild(note_item(QStringLiteral("(читается…)")));
    Q_EMIT childrenWanted(item->data(0, kPathRole).toString(), item->data(0, kIdRole).toString(), 0,
                          kElementsPerRequest);
}

void DebugPanel::onActivated(QTreeWidgetItem* item) {
    if (!item->data(0, kMoreRole).isValid() || past_)
        return;
    QTreeWidgetItem* parent = item->parent();
    if (!parent)
        return;
    const int from = item->data(0, kMoreRole).toInt();
    // The row becomes a waiting row and loses kMoreRole, so a second activation asks nothing;
    // addChildren removes it as a pathless row.
    item->setText(0, QStringLiteral("(читается…)"));
    item->setData(0, kMoreRole, QVariant());
    Q_EMIT childrenWanted(parent->data(0, kPathRole).toString(),
                          parent->data(0, kIdRole).toString(), from, kElementsPerRequest);
}
