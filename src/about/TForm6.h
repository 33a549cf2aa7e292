#pragma once

#include "core/SecondaryWindow.h"

class QPlainTextEdit;
class TForm5;

// The Author window: the participants' list of the About window, copied at each activation.
class TForm6 : public SecondaryWindow {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);

    // The About window whose participants' list is shown.
    void setAboutWindow(TForm5* form5) { form5_ = form5; }
    // Built when the window is first shown or it is asked for.
    QPlainTextEdit& memo() { return (ensureBuilt(), *memo1_); }

    void FormActivate();

protected:
    bool event(QEvent* e) override;
    void buildControls() override;

private:
    TForm5* form5_ = nullptr;
    QPlainTextEdit* memo1_ = nullptr;
};
