#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// The non-modal bar above the editor that offers a recovery copy: its text and two buttons,
// «Восстановить» and «Удалить копию». It only shows and forwards presses.
class RecoveryBar : public QFrame {
    Q_OBJECT
public:
    explicit RecoveryBar(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    QPushButton& restoreButton() { return *restore_; }
    QPushButton& deleteButton() { return *delete_; }

Q_SIGNALS:
    void restoreClicked();
    void deleteClicked();

private:
    QLabel* label_ = nullptr;
    QPushButton* restore_ = nullptr;
    QPushButton* delete_ = nullptr;
};
