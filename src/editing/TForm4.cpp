/*
 * Keeps the keyword list window: it loads key_java.ini from the program folder into a list, then
 * adds, finds, deletes, sorts and saves words, and on exit gives the file's lines to the editor's
 * completion. Words are compared by a collator that ignores case. Once "Сортировка" has been
 * pressed, sorted_ stays set: the list is sorted every time it is filled, words are added at their
 * sorted place and searching is binary; before that, words are appended and searching is linear.
 * Button clicks and live search all run through the Workbench's run.
 */
#include "editing/TForm4.h"

#include "core/Shared.h"
#include "core/TextFiles.h"
#include "core/Workbench.h"
#include "editor/SourceEditor.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

TForm4::TForm4(Workbench& bench, QWidget* parent)
    : SecondaryWindow(QStringLiteral("Form4"), QStringLiteral("Список ключевых слов"), parent),
      bench_(bench) {
    // Ignoring case makes "Class" and "class" compare equal, so a search finds either and sorting
    // keeps them together.
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    setFixedSize(681, 564);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
}

void TForm4::buildControls() {
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(15);
    setFont(tahoma);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    row->addWidget(splitter);

    auto* left = new QWidget(splitter);
    left->setObjectName(QStringLiteral("Panel1"));
    auto* leftBox = new QVBoxLayout(left);
    leftBox->setContentsMargins(0, 0, 0, 0);
    listBox1_ = new QListWidget(left);
    listBox1_->setObjectName(QStringLiteral("ListBox1"));
    listBox1_->setAccessibleName(QStringLiteral("Список ключевых слов"));
    listBox1_->setUniformItemSizes(true);
    leftBox->addWidget(listBox1_);

    auto* right = new QWidget(splitter);
    right->setObjectName(QStringLiteral("Panel2"));
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    edit1_ = new QLineEdit(right);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setAccessibleName(QStringLiteral("Слово"));
    edit1_->setFixedWidth(192);
    column->addWidget(edit1_);
    column->addWidget(makeButton("Button3", QStringLiteral("Добавить"), &TForm4::Button3Click));
    column->addWidget(makeButton("Button6", QStringLiteral("Поиск"), &TForm4::Button6Click));
    column->addWidget(makeButton("Button4", QStringLiteral("Удалить"), &TForm4::Button4Click));
    column->addWidget(makeButton("Button1", QStringLiteral("Сортировка"), &TForm4::Button1Click));
    column->addWidget(makeButton("Button2", QStringLiteral("Сохранить"), &TForm4::Button2Click));
    column->addWidget(makeButton("Button5", QStringLiteral("Выход"), &TForm4::Button5Click));
    column->addStretch(1);

    splitter->addWidget(left);
    splitter->addWidget(right);
    // The list gets 465 pixels and the buttons the rest, 681 - 465 = 216; only the list grows when
    // the splitter has spare room.
    splitter->setSizes({465, 681 - 465});
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);

    // Each change of the text searches again, so the matching word is selected while the user
    // types.
    connect(edit1_, &QLineEdit::textChanged, this,
            [this] { bench_.run([this] { Button6Click(); }); });
}

// Every button is 104 by 33 pixels, is not auto-default, and calls its handler through a member
// pointer inside the Workbench's run.
QPushButton* TForm4::makeButton(const char* name, const QString& caption,
                                void (TForm4::*handler)()) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(caption);
    button->setFixedSize(104, 33);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this,
            [this, handler] { bench_.run([this, handler] { (this->*handler)(); }); });
    return button;
}

QListWidget& TForm4::listBox() {
    ensureBuilt();
    return *listBox1_;
}

QLineEdit& TForm4::edit() {
    ensureBuilt();
    return *edit1_;
}

void TForm4::showWindow() {
    ensureBuilt();
    // The list is reloaded from the file before the window runs modally, so unsaved edits from the
    // last opening are lost.
    bench_.run([this] { FormActivate(); });
    exec();
}

QString TForm4::keywordFile() const {
    // pr_dir is joined to the file name with no separator added.
    return bench_.state.pr_dir + QStringLiteral("key_java.ini");
}

QStringList TForm4::items() {
    ensureBuilt();
    QStringList out;
    out.reserve(listBox1_->count());
    for (int i = 0; i < listBox1_->count(); ++i)
        out << listBox1_->item(i)->text();
    return out;
}

int TForm4::compare(const QString& a, const QString& b) const {
    return collator_.compare(a, b);
}

// stable_sort keeps words that compare equal, such as "Int" and "int", in the order they came in.
void TForm4::setItems(QStringList items) {
    if (sorted_) {
        std::stable_sort(items.begin(), items.end(),
                         [this](const QString& a, const QString& b) { return compare(a, b) < 0; });
    }
    listBox1_->clear();
    listBox1_->addItems(items);
}

void TForm4::FormActivate() {
    ensureBuilt();
    const QByteArrayList lines = textfiles::readLines(keywordFile());
    QStringList items;
    items.reserve(lines.size());
    // Each line of the file is read as UTF-8 and becomes one item, empty lines included.
    for (const QByteArray& line : lines)
        items << QString::fromUtf8(line);
    setItems(std::move(items));
}

// Empty and repeated words are inserted as well.
void TForm4::Button3Click() {
    ensureBuilt();
    const QString text = edit1_->text();
    int at = listBox1_->count();
    if (sorted_) {
        // After the equal ones, at the sorted place.
        int lo = 0;
        int hi = listBox1_->count();
        // This is an upper bound. With [a, b, b, c] and "b": mid 2 (b <= b) gives lo 3, then mid 3
        // (c) gives hi 3, so the word goes in at 3, after both b's.
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (compare(listBox1_->item(mid)->text(), text) <= 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        at = lo;
    }
    listBox1_->insertItem(at, text);
}

void TForm4::Button6Click() {
    ensureBuilt();
    const QString text = edit1_->text();
    int found = -1;
    if (sorted_) {
        // The first item that is not smaller, if it is equal.
        int lo = 0;
        int hi = listBox1_->count();
        // This is a lower bound. With [a, b, b, c] and "b": mid 2 and mid 1 give hi 1, then mid 0
        // (a < b) gives lo 1; item 1 equals "b", so found is 1, the first match.
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (compare(listBox1_->item(mid)->text(), text) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo < listBox1_->count() && compare(listBox1_->item(lo)->text(), text) == 0)
            found = lo;
    } else {
        for (int i = 0; i < listBox1_->count(); ++i) {
            if (compare(listBox1_->item(i)->text(), text) == 0) {
                found = i;
                break;
            }
        }
    }
    // When nothing matches, no row stays current or selected, so Button4Click then deletes
    // nothing.
    if (found < 0) {
        listBox1_->setCurrentRow(-1);
        listBox1_->clearSelection();
        return;
    }
    listBox1_->setCurrentRow(found);
}

void TForm4::Button4Click() {
    ensureBuilt();
    const QList<QListWidgetItem*> selected = listBox1_->selectedItems();
    if (selected.isEmpty())
        return;
    // Only the first selected item is removed; takeItem gives it back to the caller, which deletes
    // it.
    delete listBox1_->takeItem(listBox1_->row(selected.first()));
    // Afterwards nothing is selected.
    listBox1_->setCurrentRow(-1);
    listBox1_->clearSelection();
}

void TForm4::Button1Click() {
    ensureBuilt();
    // The current items are sorted, including words added but not yet saved, and every later fill
    // stays sorted.
    sorted_ = true;
    setItems(items());
}

void TForm4::Button2Click() {
    ensureBuilt();
    // The file gets the list in its current order, sorted or not.
    textfiles::writeLines(keywordFile(), items());
}

void TForm4::Button5Click() {
    ensureBuilt();
    // Completion takes its entries from the file, not from the list, so words that have not been
    // saved are not among them.
    bench_.editor.setCompletionEntries(textfiles::readLines(keywordFile()));
    accept();
}
