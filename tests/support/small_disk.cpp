/*
 * Mounts a tmpfs of the given size on a new temporary folder when run as root, and can remount it
 * read-only; a lazy unmount on destruction removes it.
 */
#include "support/small_disk.h"

#include <QDir>
#include <QProcess>
#include <unistd.h>

SmallDisk::SmallDisk(const QString& size)
    : dir_(QDir::tempPath() + QStringLiteral("/varmo-small-disk-XXXXXX")) {
    if (::geteuid() != 0 || !dir_.isValid())
        return;
    mounted_ = QProcess::execute(QStringLiteral("mount"),
                                 {"-t", "tmpfs", "-o", "size=" + size, "tmpfs", dir_.path()}) == 0;
}

SmallDisk::~SmallDisk() {
    // The -l flag detaches the mount even while files in it are still open.
    if (mounted_)
        QProcess::execute(QStringLiteral("umount"), {"-l", dir_.path()});
}

bool SmallDisk::remountReadOnly() {
    return mounted_ &&
           QProcess::execute(QStringLiteral("mount"), {"-o", "remount,ro", dir_.path()}) == 0;
}
