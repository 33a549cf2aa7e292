#pragma once

#include "core/SecondaryWindow.h"
#include "settings/parameters.h"

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;
struct Workbench;

// The Parameters window: the JDK, JavaFX and JDK 8 folders in a key/value grid that is changed
// through folder dialogs (from its popup menu, or Enter, F2 or a double-click on a row), and the
// terminal program. A folder choice takes
// effect at once; "Сохранить" writes jdk.ini and closes the window.
class TForm3 : public SecondaryWindow {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    // Gives the window its Workbench and fills the grid from the shared state. Called once,
    // after start-up has read jdk.ini.
    void attach(Workbench& bench);

    QRadioButton& defaultJdkButton() { return ensureBuilt(), *radioButton1_; }
    QRadioButton& chosenJdkButton() { return ensureBuilt(), *radioButton2_; }
    QTableWidget& grid() { return ensureBuilt(), *valueListEditor1_; }
    QLineEdit& terminalField() { return ensureBuilt(), *edit1_; }
    QComboBox& terminalChoice() { return ensureBuilt(), *comboBox1_; }
    QPushButton& saveButton() { return ensureBuilt(), *button2_; }
    QPushButton& closeButton() { return ensureBuilt(), *button1_; }
    QMenu& gridMenu() { return ensureBuilt(), *popupMenu1_; }
    // The grid's value in the row of `key` ("JDK", "FX", "JDK8").
    QString gridValue(const QString& key);

protected:
    // The controls are made when the window is first shown or used, so they cost nothing at
    // start.
    void buildControls() override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormActivate();
    void RadioButton1Click();
    void chooseFolder(SettingsFolder folder);
    // The folder of a row of the grid.
    void chooseRowFolder(int row);
    void ComboBox1Change(int index);
    void MenuItem3Click();
    void setGridValue(const QString& key, const QString& value);
    void run(const std::function<void()>& handler);

    Workbench* bench_ = nullptr;
    std::unique_ptr<ParametersCommands> commands_;

    QRadioButton* radioButton1_ = nullptr;
    QRadioButton* radioButton2_ = nullptr;
    QTableWidget* valueListEditor1_ = nullptr;
    QLabel* label1_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    QLabel* label2_ = nullptr;
    QComboBox* comboBox1_ = nullptr;
    QPushButton* button2_ = nullptr;
    QPushButton* button1_ = nullptr;
    QMenu* popupMenu1_ = nullptr;
};
