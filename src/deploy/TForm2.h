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
// memory between openings; the window's commands (JarListCommands) read and write it.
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

    QListWidget& listBox() { return *listBox1_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* addButton(const char* name, const QString& caption);
    // "Удалить": the selected entry goes; nothing without a selection.
    void Button1Click();

    Workbench* bench_ = nullptr;
    std::function<void()> formActivate_;
    QFrame* panel1_ = nullptr;
    QListWidget* listBox1_ = nullptr;
};
