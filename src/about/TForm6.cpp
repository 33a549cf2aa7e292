/*
 * Builds the Author window lazily as one disabled read-only memo in a fixed-pitch face. At each
 * show or activation it is refilled with the lines of the About window's participants' list.
 */
#include "about/TForm6.h"

#include "about/TForm5.h"

#include <QEvent>
#include <QFont>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

TForm6::TForm6(QWidget* parent)
    : SecondaryWindow(QStringLiteral("Form6"), QStringLiteral("Автор"), parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(458, 300);
}

void TForm6::buildControls() {
    memo1_ = new QPlainTextEdit(this);
    memo1_->setObjectName(QStringLiteral("Memo1"));
    memo1_->setAccessibleName(QStringLiteral("Автор"));
    memo1_->setReadOnly(true);
    memo1_->setEnabled(false);
    QPalette palette = memo1_->palette();
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::Base})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    memo1_->setPalette(palette);
    // Fixed pitch keeps the padded dashes of the participants' list in one column.
    memo1_->setFont(QFont(QStringLiteral("Liberation Mono"), 10));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memo1_);
}

void TForm6::FormActivate() {
    ensureBuilt();
    memo1_->clear();
    // Without a linked About window the memo is left empty.
    if (!form5_)
        return;
    // participantsMemo() builds the About window's controls if needed, so the list is there even
    // if About was never opened. Each text block is one line.
    const QTextDocument* lines = form5_->participantsMemo().document();
    for (QTextBlock b = lines->begin(); b.isValid(); b = b.next())
        memo1_->appendPlainText(b.text());
}

bool TForm6::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        FormActivate();
    return SecondaryWindow::event(e);
}
