#include "core/WorkingFolder.h"

#include "core/Messages.h"
#include "core/PlatformError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void WorkingFolder::enter(const QString& folder) {
    const QString target = file(folder);
    const QByteArray native = QFile::encodeName(target);
    // The checks a change of directory makes, in its order and with its reasons: the path must
    // lead somewhere, to a folder, that may be searched.
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        throw PlatformError(msg::cannotEnterFolder(folder, msg::reason(errno)));
    if (!S_ISDIR(st.st_mode))
        throw PlatformError(msg::cannotEnterFolder(folder, msg::reason(ENOTDIR)));
    if (::faccessat(AT_FDCWD, native.constData(), X_OK, AT_EACCESS) != 0)
        throw PlatformError(msg::cannotEnterFolder(folder, msg::reason(errno)));
    path_ = QFileInfo(target).canonicalFilePath();
}

QString WorkingFolder::file(const QString& name) const {
    if (path_.isEmpty() || name.isEmpty())
        return name;
    return QDir(path_).filePath(name);
}
