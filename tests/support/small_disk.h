#pragma once

// A tmpfs of its own on a temporary folder, for tests of a full or a read-only file system.
// Mounting needs root (as in CI); elsewhere mounted() is false and the test is skipped.
#include <QString>
#include <QTemporaryDir>

class SmallDisk {
public:
    explicit SmallDisk(const QString& size = QStringLiteral("1m"));
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return dir_.path(); }
    // Makes the mounted file system read-only; false when that failed.
    bool remountReadOnly();

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};
