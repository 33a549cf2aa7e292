#pragma once

#include "core/Handlers.h"
#include "core/Surface.h"

#include <QHash>
#include <QMainWindow>

class FindBar;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QToolButton;
class SourceEditor;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TForm9;
struct CommandEntry;
struct Workbench;

// The eight secondary windows, made by the Application after the main window.
struct SecondaryWindows {
    TForm2* form2 = nullptr;
    TForm3* form3 = nullptr;
    TForm4* form4 = nullptr;
    TForm5* form5 = nullptr;
    TForm6* form6 = nullptr;
    TForm7* form7 = nullptr;
    TForm8* form8 = nullptr;
    TForm9* form9 = nullptr;
};

// The main window: the toolbar Panel1, the editor SynEdit1 in Panel3, the input/output panel
// Panel4 (hidden at start) and the message line Memo1 in Panel2, under the main menu MainMenu1;
// the editor has the popup menu PopupMenu1. Every control of the command table is its own
// QAction, named after the control; controls stay disabled until attach() connects them.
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

    // Where the window's own commands find the secondary windows (Parameters shows Form3).
    // Must come before attach().
    void setSecondaryWindows(const SecondaryWindows& windows) { windows_ = windows; }
    const SecondaryWindows& secondaryWindows() const { return windows_; }

    // Connects every control to the handler of its name through Workbench::run; a control
    // whose handler is missing stays disabled. Besides `handlers`, the window runs its own:
    // SpeedButton8Click (Parameters), MenuItem43Click and MenuItem44Click (the view menu's two
    // panels), SpeedButton9Click (SpeedButton2Click) and SpeedButton10Click (SpeedButton1Click,
    // then SpeedButton12Click when there is one), and MainMenu1_Edit_FindClick and
    // MainMenu1_Edit_ReplaceClick (the find bar). Called once.
    void attach(Workbench& bench, const HandlerMap& handlers);

    // Shows or hides the input/output panel and sets the check mark of "Input Output" to
    // match, without running any handler.
    void setInputOutputVisible(bool visible);
    bool inputOutputVisible() const;

    // The find bar below the editor, made when first asked for (Ctrl+F, Ctrl+H).
    FindBar& findBar();

    // The QAction of a control of the command table by its object name; nullptr if none.
    QAction* command(const QString& name) const { return commands_.value(name); }

    QString caption() const override;
    void setCaption(const QString& text) override;
    QString message() const override;
    void setMessage(const QString& text) override;

private:
    void buildLayout();
    void buildCommands();
    QAction* makeButton(const CommandEntry& entry);
    void showPanelAtHeight(QWidget* panel, bool visible, int height);

    Workbench* bench_ = nullptr;
    SecondaryWindows windows_;
    QHash<QString, QAction*> commands_;
    QHash<QString, QMenu*> menus_;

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
