#pragma once

#include "debugger/debug_rules.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QListWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// The debugger's panel: a toolbar with every command of the debugger, a status line, the call
// stack as a list and the variables of the chosen frame as a tree. It only shows what it is
// given and says what the pupil asked for (a frame, the children of a node); the commands do
// the rest. Every row is named for assistive technology by its name and value.
class DebugPanel : public QWidget {
    Q_OBJECT
public:
    explicit DebugPanel(const QList<QAction*>& commands, QWidget* parent = nullptr);

    // Shows a stop: its stack and the variables of its shown frame, with the nodes whose
    // children the stop kept expanded. `changed` are the paths to colour; `past` shows a stop
    // of the history, whose nodes without kept children say so.
    void showStop(const DebugStop& stop, const QSet<QString>& changed, bool past);
    // The variables of another frame of the shown stop.
    void showVariables(const DebugStop& stop, const QSet<QString>& changed, bool past);
    // Children read for the node at `path`; `from` is the first element's index.
    void addChildren(const QString& path, int from, const QList<DebugVariable>& items,
                     const QSet<QString>& changed);
    // Opens the node at `path` (its children are asked for as when the pupil opens it), if it
    // is shown and closed.
    void reopen(const QString& path);
    // Empties the stack and the variables.
    void clearStop();
    void setStatus(const QString& text);
    QString status() const;

    QListWidget* stackList() const { return stack_; }
    QTreeWidget* variablesTree() const { return tree_; }
    QToolBar* toolBar() const { return tools_; }
    // The item of a path, or null.
    QTreeWidgetItem* itemAt(const QString& path) const;

    // How many elements of an array one request reads.
    static constexpr int kElementsPerRequest = 100;

Q_SIGNALS:
    void frameChosen(int frame);
    // The children of the object or array `id` at `path` are wanted: elements [from, from+count).
    void childrenWanted(const QString& path, const QString& id, int from, int count);
    // The pupil opened or closed the node at `path` of a live stop.
    void nodeToggled(const QString& path, bool open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidgetItem* makeItem(const DebugVariable& v, const QString& path,
                              const QSet<QString>& changed);
    void fill(QTreeWidgetItem* parent, const QString& path, const DebugStop& stop,
              const QSet<QString>& changed);
    void onExpanded(QTreeWidgetItem* item);
    void onActivated(QTreeWidgetItem* item);

    QToolBar* tools_ = nullptr;
    QLabel* status_ = nullptr;
    QListWidget* stack_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QList<FrameRow> rows_;
    // The row of the frame whose variables are shown, -1 for none.
    int shownRow_ = -1;
    bool past_ = false;
    bool filling_ = false;
};
