#pragma once

#include "core/SecondaryWindow.h"

#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;
class SourceEditor;
class FindBar;

// The project template browser: a filter over the example titles, the title list, and a
// read-only preview of the chosen example with the main editor's look and highlighting.
// "Использовать" appends the preview to the main editor and closes; "Копировать" copies the
// preview's selection.
class TForm7 : public SecondaryWindow {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);

    // The editor that "Использовать" appends to. Must be set before the window is used.
    void setMainEditor(SourceEditor* editor) { mainEditor_ = editor; }

    QLineEdit& filterEdit() { return ensureBuilt(), *edit1_; }
    QListWidget& titleList() { return ensureBuilt(), *listBox1_; }
    SourceEditor& preview() { return ensureBuilt(), *synEdit1_; }
    QPushButton& useButton() { return ensureBuilt(), *button1_; }
    QPushButton& copyButton() { return ensureBuilt(), *button2_; }
    // The find bar below the preview (Ctrl+F, Ctrl+H), made when first asked for. The preview
    // is read-only, so it finds but refuses to replace.
    FindBar& findBar();

    // The handlers, callable as the controls call them.
    void Edit1Change();
    void ListBox1Click();
    void Button1Click();
    void Button2Click();

protected:
    // The controls (a second editor among them) are made when the window is first shown or
    // used, so they cost nothing at start.
    void buildControls() override;

private:
    void LSL(const QStringList& titles);

    SourceEditor* mainEditor_ = nullptr;
    QStringList full_;
    QStringList filtered_;
    bool refilling_ = false;

    QLineEdit* edit1_ = nullptr;
    QListWidget* listBox1_ = nullptr;
    SourceEditor* synEdit1_ = nullptr;
    QPushButton* button1_ = nullptr;
    QPushButton* button2_ = nullptr;
    FindBar* findBar_ = nullptr;
};
