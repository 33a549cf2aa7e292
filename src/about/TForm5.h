#pragma once

#include "core/SecondaryWindow.h"

class QPlainTextEdit;
class QTabWidget;

// The About window: the version, a few words on the program and the participants' list, on
// three tabs. The version tab is refilled each time the window is activated.
class TForm5 : public SecondaryWindow {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);

    // `st_version`, shown on the version tab.
    void setVersion(const QString& version) { version_ = version; }

    // The contents are built when the window is first shown or one of them is asked for.
    QTabWidget& pageControl() { return (ensureBuilt(), *pageControl1_); }
    QPlainTextEdit& versionMemo() { return (ensureBuilt(), *memo1_); }
    QPlainTextEdit& aboutMemo() { return (ensureBuilt(), *memo2_); }
    QPlainTextEdit& participantsMemo() { return (ensureBuilt(), *memo3_); }

    void FormActivate();

protected:
    bool event(QEvent* e) override;
    void buildControls() override;

private:
    QString version_;
    QTabWidget* pageControl1_ = nullptr;
    QPlainTextEdit* memo1_ = nullptr;
    QPlainTextEdit* memo2_ = nullptr;
    QPlainTextEdit* memo3_ = nullptr;
};
