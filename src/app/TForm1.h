#pragma once

#include "core/Surface.h"
#include "core/command_ids.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class FindBar;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class SourceEditor;
struct CommandEntry;

// The main window: the toolbar Panel1, the editor SynEdit1 in Panel3, the input/output panel
// Panel4 (hidden at start) and the message line Memo1 in Panel2, under the main menu MainMenu1;
// the editor has the popup menu PopupMenu1. Every control of the command table is its own
// QAction, named after the control; controls stay disabled until bind_commands() connects them.
// The window only lays itself out: what its controls do is said by the command table and the
// handlers.
class TForm1 : public QMainWindow, public Surface {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    SourceEditor& editor() { return *editor_; }
    QLabel& versionLabel() { return *label1_; }
    // The "input" and "output" text boxes of the input/output panel.
    QPlainTextEdit& inputMemo() { return *memo2_; }
    QPlainTextEdit& outputMemo() { return *memo3_; }

    // Shows or hides the input/output panel and sets the check mark of "Input Output" to
    // match, without running any handler.
    void setInputOutputVisible(bool visible);
    bool inputOutputVisible() const;
    // Shows or hides the message line (Panel2).
    void setMessageLineVisible(bool visible);

    // Docks a panel (the debugger's) below the editor, at its first use.
    void dockPanel(QWidget* panel);

    // The find bar below the editor, made when first asked for (Ctrl+F, Ctrl+H).
    FindBar& findBar();

    // The QAction of a control of the command table; nullptr if none.
    QAction* command(ControlId name) const { return commands_.value(name); }

    QString caption() const override;
    void setCaption(const QString& text) override;
    QString message() const override;
    void setMessage(const QString& text) override;

private:
    void buildLayout();
    void buildCommands();
    // The widget that had the focus when F10 opened the menus.
    QPointer<QWidget> focusBeforeMenus_;
    QAction* makeButton(const CommandEntry& entry);
    void showPanelAtHeight(QWidget* panel, bool visible, int height);

    QHash<ControlId, QAction*> commands_;
    QHash<ControlId, QMenu*> menus_;

    QFrame* panel1_ = nullptr;
    QLabel* label1_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QFrame* panel3_ = nullptr;
    SourceEditor* editor_ = nullptr;
    QFrame* panel4_ = nullptr;
    QFrame* panel5_ = nullptr;
    QTabWidget* pageControl1_ = nullptr;
    QPlainTextEdit* memo2_ = nullptr;
    QPlainTextEdit* memo3_ = nullptr;
    QFrame* panel2_ = nullptr;
    QPlainTextEdit* memo1_ = nullptr;
    QMenu* popupMenu1_ = nullptr;
    FindBar* findBar_ = nullptr;
};
