#pragma once

#include <QString>

// The folder the commands work in. A command that compiles, runs or packages the source enters
// the source folder and leaves it there; the help commands enter the program's doc folder, the
// manifest command its META-INF folder. Later commands write their files under bare names into
// it, read relative names from it and start their programs in it.
//
// It is kept here, never as the process's current directory: which folder a file lands in is
// then visible where the file is written, and nothing depends on which command ran before
// without saying so.
class WorkingFolder {
public:
    // The folder with its links resolved, as the system reports a current directory; empty
    // until the first enter(), which stands for the folder the program was started in.
    const QString& path() const { return path_; }

    // The one way to change it. A relative `folder` is taken from the working folder. A folder
    // that does not exist, is no folder or may not be entered throws PlatformError with the
    // system's reason and `folder` as given; the working folder then stays as it was.
    void enter(const QString& folder);

    // `name` taken from the working folder; an absolute or empty name stays as it is.
    QString file(const QString& name) const;

private:
    QString path_;
};
