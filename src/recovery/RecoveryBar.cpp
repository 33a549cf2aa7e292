/*
 * A frame with a wrapping label and two buttons offering a recovery copy; its owner sets the text
 * and listens to restoreClicked and deleteClicked, which the constructor wires straight to the
 * buttons' clicked signals.
 */
#include "recovery/RecoveryBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

RecoveryBar::RecoveryBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("RecoveryBar"));
    setAccessibleName(QStringLiteral("Несохранённый текст"));
    setFrameShape(QFrame::StyledPanel);
    // Without auto-fill the frame would not paint the palette's Window colour behind its children.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xff, 0xf4, 0xc8));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("RecoveryText"));
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    // Stretch 1 gives the label the spare width and keeps the buttons at the row's end.
    row->addWidget(label_, 1);
    restore_ = new QPushButton(QStringLiteral("Восстановить"), this);
    restore_->setObjectName(QStringLiteral("RecoveryRestore"));
    restore_->setAccessibleName(restore_->text());
    row->addWidget(restore_);
    delete_ = new QPushButton(QStringLiteral("Удалить копию"), this);
    delete_->setObjectName(QStringLiteral("RecoveryDelete"));
    delete_->setAccessibleName(delete_->text());
    row->addWidget(delete_);
    connect(restore_, &QPushButton::clicked, this, &RecoveryBar::restoreClicked);
    connect(delete_, &QPushButton::clicked, this, &RecoveryBar::deleteClicked);
}

void RecoveryBar::setText(const QString& text) {
    // The same text again (another look found the same copies) is not told again.
    if (text == label_->text())
        return;
    label_->setText(text);
    // The label's accessible name and the bar's description both carry the new text.
    label_->setAccessibleName(text);
    setAccessibleDescription(text);
}

QString RecoveryBar::text() const {
    return label_->text();
}
