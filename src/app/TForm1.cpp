#include "app/TForm1.h"

#include "app/SourceEditor.h"
#include "app/Workbench.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Varmo"));
    resize(974, 544);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    panel1_ = new QFrame(central);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    panel1_->setFrameShape(QFrame::Box);
    panel1_->setFixedHeight(40);
    auto* tools = new QHBoxLayout(panel1_);
    tools->setContentsMargins(4, 4, 4, 4);
    tools->addStretch(1);
    label1_ = new QLabel(QStringLiteral("Label1"), panel1_);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAlignment(Qt::AlignCenter);
    tools->addWidget(label1_);
    column->addWidget(panel1_);

    editor_ = new SourceEditor(central);
    editor_->setObjectName(QStringLiteral("SynEdit1"));
    editor_->setAccessibleName(QStringLiteral("Редактор"));
    column->addWidget(editor_, 1);

    memo1_ = new QPlainTextEdit(central);
    memo1_->setObjectName(QStringLiteral("Memo1"));
    memo1_->setAccessibleName(QStringLiteral("Сообщения"));
    memo1_->setFixedHeight(40);
    column->addWidget(memo1_);

    setCentralWidget(central);
}

TForm1::~TForm1() = default;

void TForm1::attach(Workbench& bench) {
    bench_ = &bench;
}

QString TForm1::caption() const {
    return windowTitle();
}

void TForm1::setCaption(const QString& text) {
    setWindowTitle(text);
}

QString TForm1::message() const {
    return memo1_->toPlainText();
}

void TForm1::setMessage(const QString& text) {
    memo1_->setPlainText(text);
}

void TForm1::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
}
