#pragma once

#include "core/SecondaryWindow.h"

#include <QList>
#include <functional>

class QBoxLayout;
class QCheckBox;
class QPushButton;
struct Workbench;

// The row of JavaFX module boxes of the INITFX window and the runtime wizard: CheckBox2 to
// CheckBox9 in the order of deploy::fx_module_names(), the needed modules checked, added to
// `layout` as one row.
QList<QCheckBox*> add_fx_module_boxes(QWidget* parent, QBoxLayout* layout);

// The INITFX window: which JavaFX modules the launcher settings name. The eight boxes keep
// their state for the whole run; they and the other controls are made when the window is first
// shown or a box is asked for.
class TForm9 : public SecondaryWindow {
    Q_OBJECT
public:
    // Writes the JavaFX "init.ini" for the checked boxes (in box order); false when nothing was
    // written because the editor is empty.
    using Writer = std::function<bool(const QList<bool>& checked)>;

    explicit TForm9(QWidget* parent = nullptr);

    // Gives "Создать скрипт" its command; until then the button does nothing.
    void attach(Workbench& bench, Writer writer);

    // CheckBox2 to CheckBox9.
    QList<QCheckBox*> moduleBoxes() { return (ensureBuilt(), boxes_); }
    QList<bool> checkedModules();

    // "Создать скрипт": writes the file and closes the window; the window stays open when the
    // editor is empty or the file cannot be written (the error is reported).
    void Button8Click();
    // "Закрыть".
    void Button7Click() { reject(); }

protected:
    void buildControls() override;

private:
    Workbench* bench_ = nullptr;
    Writer writer_;
    QList<QCheckBox*> boxes_;
};
