#pragma once

#include "core/Handlers.h"
#include "core/SecondaryWindow.h"
#include "deploy/jar_list.h"

class QFrame;
class QListWidget;
class QPushButton;
struct Workbench;

// The Jar+ window: the extra files and folders of the jar in the list box ListBox1, under a
// panel with "+ Файл", "+ Папка", "Удалить", "Сохранить" and "Закрыть". The list stays in
// memory between openings; the window's commands (JarListCommands) read and write it. The
// controls are made when the window is first shown or the list is first filled.
class TForm2 : public SecondaryWindow, public JarList {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    // Connects the buttons to the handlers of their names (cmd::form2::BitBtn1Click,
    // BitBtn2Click, Button2Click) through Workbench::run; cmd::form2::FormActivate runs each
    // time the window is shown. "Удалить" and "Закрыть" are the window's own.
    void attach(Workbench& bench, const HandlerMap& handlers);

    QStringList entries() const override;
    void setEntries(const QStringList& entries) override;
    void append(const QString& entry) override;

    QListWidget& listBox() { return (ensureBuilt(), *listBox1_); }

protected:
    void showEvent(QShowEvent* event) override;
    void buildControls() override;

private:
    QPushButton* addButton(const char* name, const QString& caption);
    // Runs the handlers attach() gave on the buttons of their names; a button without one
    // stays disabled.
    void connectButtons();
    // "Удалить": the selected entry goes; nothing without a selection.
    void Button1Click();

    Workbench* bench_ = nullptr;
    // What attach() gave: the buttons' handlers and the one run at each opening.
    HandlerMap handlers_;
    QFrame* panel1_ = nullptr;
    QListWidget* listBox1_ = nullptr;
};
