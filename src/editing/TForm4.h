#pragma once

#include "core/SecondaryWindow.h"

#include <QCollator>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;
struct Workbench;

// The keyword window "Список ключевых слов": the entries of key_java.ini in ListBox1, a
// search/entry field Edit1 and six buttons. The list compares texts by the locale's collation,
// ignoring letter case. Once sorted, it stays sorted for the run.
class TForm4 : public SecondaryWindow {
    Q_OBJECT
public:
    explicit TForm4(Workbench& bench, QWidget* parent = nullptr);

    // Loads the file into the list, then shows the window modally. The list is loaded when the
    // window opens only, not when it becomes active again after one of its own message boxes.
    void showWindow();

    // Replaces the list's items by the keyword file's lines (the file's path: pr_dir +
    // "key_java.ini"); on failure the error is reported and the list keeps its items.
    void FormActivate();
    void Button3Click(); // "Добавить"
    void Button6Click(); // "Поиск" (and every change of Edit1)
    void Button4Click(); // "Удалить"
    void Button1Click(); // "Сортировка"
    void Button2Click(); // "Сохранить"
    void Button5Click(); // "Выход"

    // The list and the field (the controls are made when first needed, so start-up stays
    // light).
    QListWidget& listBox();
    QLineEdit& edit();
    bool sorted() const { return sorted_; }
    QStringList items();

protected:
    void buildControls() override;

private:
    QString keywordFile() const;
    void setItems(QStringList items);
    int compare(const QString& a, const QString& b) const;
    QPushButton* makeButton(const char* name, const QString& caption, void (TForm4::*handler)());

    Workbench& bench_;
    QCollator collator_;
    bool sorted_ = false;
    QListWidget* listBox1_ = nullptr;
    QLineEdit* edit1_ = nullptr;
};
