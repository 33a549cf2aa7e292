/*
 * Makes the row of JavaFX module check boxes used by both the runtime wizard and the INITFX
 * window, and builds the INITFX window itself. TForm9 puts a titled panel with that row over two
 * buttons. When "Создать скрипт" is pressed, the checked states in box order go to the Writer
 * given by attach, inside the Workbench's run, and the window closes only when the writer reports
 * that it wrote the file.
 */
#include "deploy/unitFX.h"

#include "core/Workbench.h"
#include "core/settings.h"
#include "deploy/deploy_rules.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The object names count from 2: box i is named "CheckBox" + (i + 2), so the first module gets
// "CheckBox2". A box starts checked when fx_needed_modules() contains its module name.
QList<QCheckBox*> add_fx_module_boxes(QWidget* parent, QBoxLayout* layout) {
    QList<QCheckBox*> boxes;
    auto* row = new QHBoxLayout;
    const QStringList& names = deploy::fx_module_names();
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QByteArray objectName = "CheckBox" + QByteArray::number(i + 2);
        auto* box = named(new QCheckBox(names[i], parent), objectName.constData(), names[i]);
        box->setChecked(fx_needed_modules().contains(names[i]));
        boxes << box;
        row->addWidget(box);
    }
    row->addStretch();
    layout->addLayout(row);
    return boxes;
}

TForm9::TForm9(QWidget* parent)
    : SecondaryWindow(QStringLiteral("Form9"), QStringLiteral("INITFX"), parent) {
    setFixedSize(925, 179);
}

void TForm9::buildControls() {
    auto* panel = named(new QFrame(this), "Panel1", QStringLiteral("JavaFX"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto* panelLayout = new QVBoxLayout(panel);

    const QString titleText = QStringLiteral("JavaFX");
    auto* title = named(new QLabel(titleText, panel), "Label1", titleText);
    QFont bold = title->font();
    bold.setBold(true);
    // The title font is 1.3 times the default point size.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    title->setFont(bold);
    panelLayout->addWidget(title);

    const QString hintText = QStringLiteral("Необходимые модули:");
    panelLayout->addWidget(named(new QLabel(hintText, panel), "Label2", hintText));

    boxes_ = add_fx_module_boxes(panel, panelLayout);

    auto* buttons = new QHBoxLayout;
    const QString createText = QStringLiteral("Создать скрипт");
    auto* button8 = named(new QPushButton(createText, this), "Button8", createText);
    const QString closeText = QStringLiteral("Закрыть");
    auto* button7 = named(new QPushButton(closeText, this), "Button7", closeText);
    button8->setAutoDefault(false);
    button7->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(button8);
    buttons->addWidget(button7);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(button8, &QPushButton::clicked, this, [this] { Button8Click(); });
    connect(button7, &QPushButton::clicked, this, [this] { Button7Click(); });
}

void TForm9::attach(Workbench& bench, Writer writer) {
    bench_ = &bench;
    writer_ = std::move(writer);
}

// Goes through moduleBoxes(), so the controls are built first if they do not yet exist.
QList<bool> TForm9::checkedModules() {
    QList<bool> checked;
    for (const QCheckBox* box : moduleBoxes())
        checked << box->isChecked();
    return checked;
}

void TForm9::Button8Click() {
    // Without a Workbench or a writer the button does nothing.
    if (!bench_ || !writer_)
        return;
    bool written = false;
    // written is captured by reference and stays false unless the writer ran and returned true, so
    // only then does the window close.
    bench_->run([&] { written = writer_(checkedModules()); });
    if (written)
        accept();
}
