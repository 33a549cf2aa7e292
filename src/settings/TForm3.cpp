/*
 * Builds the settings window: a two-column grid of folder parameters (JDK, JavaFX, JDK8), a choice
 * between the default JDK and a chosen one, a terminal field with a list of terminals, and Save
 * and Close buttons. The settings are read and written through a ParametersCommands object made in
 * attach(). FormCreate fills the grid once the controls exist and the object is attached,
 * whichever of the two happens last. Each user action goes through the workbench's run(), so
 * before attach() the handlers do nothing. Save collects the three grid values and the terminal,
 * passes them to save() and closes the window as accepted.
 */
#include "settings/TForm3.h"

#include "core/Workbench.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QAction* menu_item(QMenu* menu, const char* objectName, const QString& text) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(objectName));
    return action;
}

} // namespace

TForm3::TForm3(QWidget* parent)
    : SecondaryWindow(QStringLiteral("Form3"), QStringLiteral("Параметры"), parent) {
    // Only the system menu and the close button in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(512, 328);
}

void TForm3::buildControls() {
    radioButton1_ = named(new QRadioButton(QStringLiteral("JDK по умолчанию"), this),
                          "RadioButton1", QStringLiteral("JDK по умолчанию"));
    radioButton2_ = named(new QRadioButton(QStringLiteral("Выбрать"), this), "RadioButton2",
                          QStringLiteral("Выбрать"));
    // "Выбрать" starts checked; once attached, FormActivate sets the stored choice each time the
    // window opens.
    radioButton2_->setChecked(true);

    valueListEditor1_ =
        named(new QTableWidget(0, 2, this), "ValueListEditor1", QStringLiteral("Параметры"));
    valueListEditor1_->setHorizontalHeaderLabels(
        {QStringLiteral("Параметр"), QStringLiteral("Значение")});
    valueListEditor1_->verticalHeader()->hide();
    valueListEditor1_->setColumnWidth(0, 80);
    // 80 + 414 = 494 pixels, close to the window's 512 less its two 8-pixel margins; the last
    // column stretches in any case.
    valueListEditor1_->setColumnWidth(1, 414);
    valueListEditor1_->horizontalHeader()->setStretchLastSection(true);
    // Cells are never edited in place; a folder changes only through the menu, Enter, F2 or a
    // double-click.
    valueListEditor1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    valueListEditor1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    valueListEditor1_->setSelectionMode(QAbstractItemView::SingleSelection);
    valueListEditor1_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Tab leaves the grid for the next control; the arrows move between its rows.
    valueListEditor1_->setTabKeyNavigation(false);
    // The two columns fill the grid; a long folder is cut off at the right edge.
    valueListEditor1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    popupMenu1_ = new QMenu(this);
    popupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* menuItem1 = menu_item(popupMenu1_, "MenuItem1", QStringLiteral("Изменить JDK"));
    QAction* menuItem2 = menu_item(popupMenu1_, "MenuItem2", QStringLiteral("Изменить JavaFX"));
    QAction* menuItem4 = menu_item(popupMenu1_, "MenuItem4", QStringLiteral("Изменить JDK8"));
    // Save is added last, so it sits below the three folder items; the variable numbers do not
    // follow the menu order.
    QAction* menuItem3 = menu_item(popupMenu1_, "MenuItem3", QStringLiteral("Сохранить"));

    label1_ = named(new QLabel(QStringLiteral("Терминал: "), this), "Label1",
                    QStringLiteral("Терминал: "));
    edit1_ = named(new QLineEdit(this), "Edit1", QStringLiteral("Терминал: "));
    label1_->setBuddy(edit1_);
    label2_ =
        named(new QLabel(QStringLiteral("Выбрать:"), this), "Label2", QStringLiteral("Выбрать:"));
    comboBox1_ = named(new QComboBox(this), "ComboBox1", QStringLiteral("Выбрать:"));
    comboBox1_->setEditable(false);
    comboBox1_->addItems(terminal_choices());
    comboBox1_->setMinimumWidth(160);
    label2_->setBuddy(comboBox1_);

    button2_ = named(new QPushButton(QStringLiteral("Сохранить"), this), "Button2",
                     QStringLiteral("Сохранить"));
    button1_ = named(new QPushButton(QStringLiteral("Закрыть"), this), "Button1",
                     QStringLiteral("Закрыть"));
    // Neither button is auto-default, so Enter in the grid or the terminal field is not taken as a
    // click on Save or Close.
    button2_->setAutoDefault(false);
    button1_->setAutoDefault(false);

    auto* radios = new QHBoxLayout;
    radios->addWidget(radioButton1_);
    radios->addWidget(radioButton2_);
    radios->addStretch();
    auto* terminalRow = new QHBoxLayout;
    terminalRow->addWidget(label1_);
    terminalRow->addWidget(edit1_, 1);
    terminalRow->addSpacing(12);
    terminalRow->addWidget(label2_);
    terminalRow->addWidget(comboBox1_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button2_);
    buttons->addWidget(button1_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(radios);
    layout->addWidget(valueListEditor1_, 1);
    layout->addLayout(terminalRow);
    layout->addLayout(buttons);

    connect(valueListEditor1_, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        // The menu request gives its position in viewport coordinates, so it is mapped from the
        // viewport and not from the table.
        popupMenu1_->popup(valueListEditor1_->viewport()->mapToGlobal(pos));
    });
    // Without the mouse: Enter, F2 or a double-click on a row chooses its folder, as the row's
    // item of the popup menu does.
    valueListEditor1_->setAccessibleDescription(
        QStringLiteral("Чтобы изменить папку, выберите строку и нажмите Enter или F2 (или дважды "
                       "щёлкните её); Shift+F10 открывает меню"));
    connect(valueListEditor1_, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { chooseRowFolder(index.row()); });
    auto* changeKey = new QAction(valueListEditor1_);
    changeKey->setObjectName(QStringLiteral("ChangeRowKey"));
    changeKey->setShortcut(QKeySequence(Qt::Key_F2));
    // A widget-level shortcut: F2 acts only while the grid has focus.
    changeKey->setShortcutContext(Qt::WidgetShortcut);
    valueListEditor1_->addAction(changeKey);
    connect(changeKey, &QAction::triggered, this,
            [this] { chooseRowFolder(valueListEditor1_->currentRow()); });
    connect(radioButton1_, &QRadioButton::clicked, this,
            [this] { run([this] { RadioButton1Click(); }); });
    connect(menuItem1, &QAction::triggered, this,
            [this] { run([this] { chooseFolder(SettingsFolder::Jdk); }); });
    connect(menuItem2, &QAction::triggered, this,
            [this] { run([this] { chooseFolder(SettingsFolder::Fx); }); });
    connect(menuItem4, &QAction::triggered, this,
            [this] { run([this] { chooseFolder(SettingsFolder::Jdk8); }); });
    connect(menuItem3, &QAction::triggered, this, [this] { run([this] { MenuItem3Click(); }); });
    connect(button2_, &QPushButton::clicked, this, [this] { run([this] { MenuItem3Click(); }); });
    connect(button1_, &QPushButton::clicked, this, &QDialog::reject);
    connect(comboBox1_, &QComboBox::activated, this,
            [this](int index) { run([this, index] { ComboBox1Change(index); }); });
    // Fills the grid only if attach() has already run; otherwise attach() fills it.
    if (commands_)
        FormCreate();
}

TForm3::~TForm3() = default;

void TForm3::chooseRowFolder(int row) {
    const QTableWidgetItem* key = valueListEditor1_->item(row, 0);
    // A row of -1 (no current row) or a row past the end has no item and is ignored.
    if (!key)
        return;
    // The row's key is matched against the three parameter keys; a row with any other key does
    // nothing.
    for (SettingsFolder folder : {SettingsFolder::Jdk, SettingsFolder::Fx, SettingsFolder::Jdk8})
        if (key->text() == parameter_key(folder)) {
            // This goes through run() here because the activated and F2 connections call
            // chooseRowFolder directly.
            run([this, folder] { chooseFolder(folder); });
            return;
        }
}

void TForm3::attach(Workbench& bench) {
    bench_ = &bench;
    commands_ = std::make_unique<ParametersCommands>(bench);
    // A non-null radioButton1_ means buildControls has run, so the grid can be filled now.
    if (radioButton1_)
        FormCreate();
}

QString TForm3::gridValue(const QString& key) {
    ensureBuilt();
    // The first row whose key matches gives the value; a missing key or a missing value cell gives
    // an empty string.
    for (int row = 0; row < valueListEditor1_->rowCount(); ++row) {
        const QTableWidgetItem* k = valueListEditor1_->item(row, 0);
        if (k && k->text() == key) {
            const QTableWidgetItem* v = valueListEditor1_->item(row, 1);
            return v ? v->text() : QString();
        }
    }
    return QString();
}

void TForm3::setGridValue(const QString& key, const QString& value) {
    int row = 0;
    // Finds the first row with the key; when there is none, a row holding the key is appended. The
    // value cell is replaced every time. The grid must already be built, since it is used without
    // ensureBuilt.
    while (row < valueListEditor1_->rowCount() &&
           !(valueListEditor1_->item(row, 0) && valueListEditor1_->item(row, 0)->text() == key))
        ++row;
    if (row == valueListEditor1_->rowCount()) {
        valueListEditor1_->insertRow(row);
        valueListEditor1_->setItem(row, 0, new QTableWidgetItem(key));
    }
    valueListEditor1_->setItem(row, 1, new QTableWidgetItem(value));
}

void TForm3::showEvent(QShowEvent* event) {
    SecondaryWindow::showEvent(event);
    // Only when the window opens: coming back from its own folder dialogs keeps what the user
    // typed into the terminal field.
    if (!event->spontaneous())
        FormActivate();
}

void TForm3::run(const std::function<void()>& handler) {
    // Without attach() there is no workbench, and the handler is dropped.
    if (bench_)
        bench_->run(handler);
}

void TForm3::FormCreate() {
    // Only the three folders go into the grid; the terminal field is set by FormActivate.
    const JdkSettings values = commands_->current();
    setGridValue(parameter_key(SettingsFolder::Jdk), values.dirjdk);
    setGridValue(parameter_key(SettingsFolder::Fx), values.dirfx);
    setGridValue(parameter_key(SettingsFolder::Jdk8), values.dirjdk8);
}

void TForm3::FormActivate() {
    if (!commands_)
        return;
    (commands_->jdkChosen() ? radioButton2_ : radioButton1_)->setChecked(true);
    edit1_->setText(commands_->current().terminal);
}

void TForm3::RadioButton1Click() {
    commands_->useDefaultJdk();
    // The JDK row is kept but emptied, so a later Save stores an empty JDK folder.
    setGridValue(parameter_key(SettingsFolder::Jdk), QString());
}

void TForm3::chooseFolder(SettingsFolder folder) {
    // Nothing changes when no folder comes back from the choice.
    if (const std::optional<QString> chosen = commands_->chooseFolder(folder))
        setGridValue(parameter_key(folder), *chosen);
}

void TForm3::ComboBox1Change(int index) {
    // Replaces whatever was typed with the chosen terminal's text; the field stays editable
    // afterwards.
    edit1_->setText(comboBox1_->itemText(index));
}

void TForm3::MenuItem3Click() {
    // Reads the values back from the grid, so a folder chosen in this session is saved too; the
    // order is JDK, JavaFX, JDK8, then the terminal.
    commands_->save({gridValue(parameter_key(SettingsFolder::Jdk)),
                     gridValue(parameter_key(SettingsFolder::Fx)),
                     gridValue(parameter_key(SettingsFolder::Jdk8)), edit1_->text()});
    // Closes the window as accepted, while Close uses reject() instead.
    accept();
}
