/*
 * Builds the Jar+ window as a 64-pixel button panel over a single-selection list, and serves as
 * the JarList that the jar commands fill and read. The three command buttons run the handlers
 * given to attach() through Workbench::run. connectButtons() wires them from buildControls() and
 * also from attach() once the controls exist, so attach() may come before or after the first
 * build. Removing an entry and closing the window are handled here alone.
 */
#include "deploy/TForm2.h"

#include "core/Workbench.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <utility>

TForm2::TForm2(QWidget* parent)
    : SecondaryWindow(QStringLiteral("Form2"), QStringLiteral("Jar+"), parent) {
    // A close box only: no help, minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(690, 363);
}

// The list gets stretch factor 1, so resizing the window grows only the list while the panel keeps
// its fixed height.
void TForm2::buildControls() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    panel1_ = new QFrame(this);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    panel1_->setFrameShape(QFrame::Box);
    panel1_->setFixedHeight(64);
    auto* buttons = new QHBoxLayout(panel1_);
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->setSpacing(8);
    column->addWidget(panel1_);

    // These three are named from the cmd::form2 ids that connectButtons() later looks them up by.
    QPushButton* bitBtn1 = addButton(cmd::form2::BitBtn1.text(), QStringLiteral("+ Файл"));
    QPushButton* bitBtn2 = addButton(cmd::form2::BitBtn2.text(), QStringLiteral("+ Папка"));
    QPushButton* button1 = addButton("Button1", QStringLiteral("Удалить"));
    QPushButton* button2 = addButton(cmd::form2::Button2.text(), QStringLiteral("Сохранить"));
    QPushButton* bitBtn3 = addButton("BitBtn3", QStringLiteral("Закрыть"));
    for (QPushButton* b : {bitBtn1, bitBtn2, button1, button2, bitBtn3})
        buttons->addWidget(b);
    buttons->addStretch(1);
    connect(button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(bitBtn3, &QPushButton::clicked, this, &QDialog::close);

    listBox1_ = new QListWidget(this);
    listBox1_->setObjectName(QStringLiteral("ListBox1"));
    listBox1_->setAccessibleName(QStringLiteral("Список Jar+"));
    listBox1_->setSelectionMode(QAbstractItemView::SingleSelection);
    column->addWidget(listBox1_, 1);
    // Wired last, once the buttons exist; before attach() every handler is empty, so the three
    // buttons stay disabled.
    connectButtons();
}

// Auto-default is off, so no panel button becomes the default one that Enter would press.
QPushButton* TForm2::addButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, panel1_);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(caption);
    button->setAutoDefault(false);
    button->setMinimumHeight(40);
    return button;
}

void TForm2::attach(Workbench& bench, const HandlerMap& handlers) {
    bench_ = &bench;
    handlers_ = handlers;
    if (listBox1_)
        connectButtons();
}

// Each lambda keeps its own copy of the handler, so reassigning handlers_ later does not change
// what an already wired button runs.
void TForm2::connectButtons() {
    const std::pair<ControlId, HandlerId> buttons[] = {
        {cmd::form2::BitBtn1, cmd::form2::BitBtn1Click},
        {cmd::form2::BitBtn2, cmd::form2::BitBtn2Click},
        {cmd::form2::Button2, cmd::form2::Button2Click}};
    for (const auto& [name, handlerName] : buttons) {
        auto* button = findChild<QPushButton*>(name.toString());
        const auto handler = handlers_.value(handlerName);
        button->setEnabled(bool(handler));
        if (handler)
            connect(button, &QPushButton::clicked, this, [this, handler] { bench_->run(handler); });
    }
}

QStringList TForm2::entries() const {
    // Nothing can have been put in a list that was never made.
    if (!listBox1_)
        return {};
    QStringList list;
    for (int i = 0; i < listBox1_->count(); ++i)
        list << listBox1_->item(i)->text();
    return list;
}

void TForm2::setEntries(const QStringList& entries) {
    ensureBuilt();
    listBox1_->clear();
    listBox1_->addItems(entries);
}

void TForm2::append(const QString& entry) {
    ensureBuilt();
    listBox1_->addItem(entry);
}

// takeItem() hands the item back to the caller, so it is deleted here.
void TForm2::Button1Click() {
    const QList<QListWidgetItem*> selected = listBox1_->selectedItems();
    if (!selected.isEmpty())
        delete listBox1_->takeItem(listBox1_->row(selected.first()));
}

void TForm2::showEvent(QShowEvent* event) {
    SecondaryWindow::showEvent(event);
    // Opening the window reloads the saved list; the focus coming back from the window's own
    // choosers does not.
    const auto formActivate = handlers_.value(cmd::form2::FormActivate);
    // bench_ is set whenever a handler is, since both come from attach().
    if (formActivate && !event->spontaneous())
        bench_->run(formActivate);
}
