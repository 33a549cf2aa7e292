/*
 * Builds the template browser on demand: a filter field and two buttons above a splitter that
 * holds the title list and a read-only preview editor. Typing refills the list from the full
 * catalogue, and selecting a title shows its example in the preview. "Использовать" appends the
 * preview's lines to the main editor. Every refill goes through LSL, whose refilling_ flag keeps
 * the selection handler quiet while the list is rebuilt.
 */
#include "templates/Unit7.h"

#include "editor/FindBar.h"

#include "editor/SourceEditor.h"
#include "templates/catalogue.h"
#include "templates/sampler_unit.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

TForm7::TForm7(QWidget* parent)
    : SecondaryWindow(QStringLiteral("Form7"), QStringLiteral("Шаблоны проектов"), parent) {
    resize(921, 590);
    setWindowState(Qt::WindowMaximized);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
}

void TForm7::buildControls() {
    auto* top = named(new QFrame(this), QStringLiteral("Panel1"), QStringLiteral("Фильтр"));
    top->setFixedHeight(50);
    auto* label = named(new QLabel(QStringLiteral("Фильтр:  "), top), QStringLiteral("Label1"),
                        QStringLiteral("Фильтр:  "));
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    label->setFont(bold);
    edit1_ = named(new QLineEdit(top), QStringLiteral("Edit1"), QStringLiteral("Фильтр:  "));
    edit1_->setFixedWidth(280);
    label->setBuddy(edit1_);
    button1_ = named(new QPushButton(QStringLiteral("Использовать"), top),
                     QStringLiteral("Button1"), QStringLiteral("Использовать"));
    button2_ = named(new QPushButton(QStringLiteral("Копировать"), top), QStringLiteral("Button2"),
                     QStringLiteral("Копировать"));
    // Neither button becomes the default button when it takes the focus.
    button1_->setAutoDefault(false);
    button2_->setAutoDefault(false);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->addWidget(label);
    topLayout->addWidget(edit1_);
    topLayout->addWidget(button1_);
    topLayout->addWidget(button2_);
    topLayout->addStretch(1);

    auto* splitter =
        named(new QSplitter(Qt::Horizontal, this), QStringLiteral("Splitter1"), QString());
    auto* left = named(new QFrame(splitter), QStringLiteral("Panel2"), QString());
    listBox1_ = named(new QListWidget(left), QStringLiteral("ListBox1"),
                      QStringLiteral("Шаблоны проектов"));
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(listBox1_);
    synEdit1_ = named(new SourceEditor(splitter), QStringLiteral("SynEdit1"),
                      QStringLiteral("Текст шаблона"));
    synEdit1_->setReadOnly(true);
    splitter->addWidget(left);
    splitter->addWidget(synEdit1_);
    splitter->setStretchFactor(1, 1);
    // 549 + 372 fills the constructor's width of 921; on a resize, the stretch factor gives the
    // extra width to the preview.
    splitter->setSizes({549, 921 - 549});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    // The splitter takes all the height beyond the 50-pixel filter bar.
    layout->addWidget(splitter, 1);

    auto* find = new QAction(this);
    find->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_F));
    // The shortcuts work wherever the focus is inside this window, including the list and the
    // filter field.
    find->setShortcutContext(Qt::WindowShortcut);
    connect(find, &QAction::triggered, this, [this] { findBar().openFind(); });
    auto* replace = new QAction(this);
    replace->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_H));
    replace->setShortcutContext(Qt::WindowShortcut);
    connect(replace, &QAction::triggered, this, [this] { findBar().openReplace(); });
    addActions({find, replace});

    // FormCreate: the full list holds the catalogue, the filtered list starts empty.
    full_ = sampler::titles();
    LSL(full_);

    connect(edit1_, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    // A click changes the current item before it selects it: the preview follows the
    // selection, which also serves the keyboard.
    connect(listBox1_, &QListWidget::itemSelectionChanged, this, [this] {
        // Clearing the list during a refill fires this signal; the flag stops that signal from
        // clearing the preview, so the last example stays shown.
        if (!refilling_)
            ListBox1Click();
    });
    connect(button1_, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(button2_, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TForm7::LSL(const QStringList& titles) {
    refilling_ = true;
    listBox1_->clear();
    listBox1_->addItems(titles);
    // After a refill no row is current, so nothing new is previewed until the user picks a title.
    listBox1_->setCurrentRow(-1);
    refilling_ = false;
}

void TForm7::Edit1Change() {
    ensureBuilt();
    const QString text = edit1_->text();
    // filtered_ is recomputed even for an empty text, where it equals the full list. For example,
    // "Swing" keeps the first, second and fifth titles.
    filtered_ = filter_titles(full_, text);
    LSL(text.isEmpty() ? full_ : filtered_);
}

void TForm7::ListBox1Click() {
    ensureBuilt();
    // The preview is cleared first, so an empty selection leaves it empty; the read-only state is
    // lifted only around the clearing.
    synEdit1_->setReadOnly(false);
    synEdit1_->clearLines();
    synEdit1_->setReadOnly(true);
    const QList<QListWidgetItem*> selected = listBox1_->selectedItems();
    if (selected.isEmpty())
        return;
    const QListWidgetItem* item = selected.first();
    // The catalogue's titles are in the order of the examples, from 1.
    const qsizetype index = full_.indexOf(item->text());
    if (index >= 0)
        sampler::show_example(*synEdit1_, int(index) + 1);
}

void TForm7::Button1Click() {
    ensureBuilt();
    // Without a main editor, the button only closes the window. With one, the lines are appended
    // one by one inside a single undo step.
    if (mainEditor_) {
        const QByteArrayList lines = synEdit1_->lines();
        mainEditor_->beginUndoAction();
        for (const QByteArray& line : lines)
            mainEditor_->addLine(line);
        mainEditor_->endUndoAction();
    }
    close();
}

void TForm7::Button2Click() {
    ensureBuilt();
    // With no selection in the preview, nothing is copied.
    if (synEdit1_->hasSelection())
        synEdit1_->copySelection();
}

FindBar& TForm7::findBar() {
    ensureBuilt();
    // The bar is made once, after ensureBuilt has created the preview and the layout. It goes
    // below the splitter and stays hidden until a shortcut opens it.
    if (!findBar_) {
        findBar_ = new FindBar(synEdit1_, this, this);
        layout()->addWidget(findBar_);
        findBar_->hide();
    }
    return *findBar_;
}
