#pragma once

#include "core/SecondaryWindow.h"

#include <QList>
#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
struct Workbench;

// The strings of the runtime wizard, for the whole run: the jlink line of the last script made
// and its pieces (emptied when the wizard opens).
namespace rtwizard {
extern QString str_script;
extern QString str_jdk;
extern QString mp;
extern QString str_path_module;
extern QString str_javafx;
extern QString str_module;
extern QString str_name_runtime;
} // namespace rtwizard

// The runtime wizard: the JDK, the JavaFX modules, further modules, the module folder and the
// runtime folder's name make one jlink line, written into "create_runtime.sh" in the source
// folder and run in a terminal. The controls keep their entries between openings.
class TForm8 : public SecondaryWindow {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);

    // The Workbench and the main window's module discovery (for "Узнать необходимые модули").
    void attach(Workbench& bench, std::function<void()> moduleDiscovery);
    // Every time the window opens: empties the strings, shows the folders of the settings and
    // unchecks "Все модули в JDK". Focus coming back from a folder dialog does not count.
    void FormActivate();
    // "Создать скрипт": builds the jlink line, shows it in Memo2, writes "create_runtime.sh"
    // and starts it; the message line of the main window keeps its text.
    void Button8Click();
    // "Узнать необходимые модули (jdeps)".
    void Button4Click();
    // "Подробнее о jlink": opens doc/jlink_command.pdf of the program folder in the browser
    // (one attempt); does nothing when the document is not there.
    void Button1Click();
    // "..." beside Edit1 / Edit3: chooses "Внешний", then asks for a folder.
    void Button2Click();
    void Button5Click();
    void Button7Click() { reject(); }
    void CheckBox1Change();
    void CheckBox10Change();
    void Edit4Change();

protected:
    // The controls are made when the window is first shown or used, so they cost nothing at
    // start.
    void buildControls() override;
    void showEvent(QShowEvent* event) override;

private:
    void run(const std::function<void()>& handler);

    Workbench* bench_ = nullptr;
    std::function<void()> moduleDiscovery_;

    QRadioButton* radio1_ = nullptr;
    QRadioButton* radio2_ = nullptr;
    QRadioButton* radio3_ = nullptr;
    QRadioButton* radio4_ = nullptr;
    QRadioButton* radio5_ = nullptr;
    QRadioButton* radio6_ = nullptr;
    QLabel* label9_ = nullptr;
    QLabel* label10_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    QLineEdit* edit3_ = nullptr;
    QLineEdit* edit4_ = nullptr;
    QPushButton* button5_ = nullptr;
    QCheckBox* checkBox1_ = nullptr;
    QCheckBox* checkBox10_ = nullptr;
    QList<QCheckBox*> boxes_;
    QPlainTextEdit* memo1_ = nullptr;
    QPlainTextEdit* memo2_ = nullptr;
};
