#pragma once

// An X display of one test's own. Windows that other tests open take the focus when they map,
// and a popup list or a menu closes when its window loses it: a test that types into the real
// program or reads what a key opened runs it on a display where nothing else runs.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

class PrivateDisplay {
public:
    // Starts an Xvfb of 1280x1024 on a free display number; empty name() when it could not.
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":N", or empty when no server runs.
    const QString& name() const { return name_; }
    // Why there is no display, for a skipped or failed test.
    QString why() const;
    // `env` with DISPLAY set to this display and the offscreen platform taken out.
    QProcessEnvironment apply(QProcessEnvironment env) const;

private:
    mutable QProcess xvfb_;
    QString name_;
};
