#pragma once

#include "app/Surface.h"

#include <QMainWindow>

class QLabel;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QFrame;
class QToolButton;
class SourceEditor;
struct Workbench;

// The main window: toolbar, editor, the hidden input/output panel and the message line.
class TForm1 : public QMainWindow, public Surface {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    SourceEditor& editor() { return *editor_; }
    QLabel& versionLabel() { return *label1_; }

    // Connects the controls to their handlers; called once the Workbench exists.
    void attach(Workbench& bench);

    QString caption() const override;
    void setCaption(const QString& text) override;
    QString message() const override;
    void setMessage(const QString& text) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Workbench* bench_ = nullptr;
    QFrame* panel1_ = nullptr;
    QLabel* label1_ = nullptr;
    SourceEditor* editor_ = nullptr;
    QFrame* panel4_ = nullptr;
    QTabWidget* pageControl1_ = nullptr;
    QPlainTextEdit* memo1_ = nullptr;
    QPlainTextEdit* memo2_ = nullptr;
    QPlainTextEdit* memo3_ = nullptr;
};
