#include "core/TextFiles.h"

#include "core/Messages.h"
#include "core/PlatformError.h"
#include "core/text_lines.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace textfiles {

QByteArray readBytes(const QString& path) {
    if (path.isEmpty())
        throw PlatformError(msg::cannotRead(path, msg::reason(ENOENT)));
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw PlatformError(msg::cannotRead(path, msg::reason(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        throw PlatformError(msg::cannotRead(path, msg::reason(err)));
    }
    QByteArray data;
    if (S_ISREG(st.st_mode) && st.st_size > 0)
        data.reserve(st.st_size);
    char buf[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            throw PlatformError(msg::cannotRead(path, msg::reason(err)));
        }
        data.append(buf, got);
    }
    ::close(fd);
    return data;
}

QByteArrayList readLines(const QString& path) {
    return split_lines(readBytes(path));
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    auto fail = [&](QSaveFile& f, int err) {
        const QString reason = err != 0 ? msg::reason(err) : f.errorString();
        f.cancelWriting();
        throw PlatformError(msg::cannotWrite(path, reason));
    };
    if (path.isEmpty())
        throw PlatformError(msg::cannotWrite(path, msg::reason(ENOENT)));
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        fail(file, errno);
    errno = 0;
    if (file.write(bytes) != bytes.size())
        fail(file, errno);
    errno = 0;
    if (!file.commit())
        throw PlatformError(
            msg::cannotWrite(path, errno != 0 ? msg::reason(errno) : file.errorString()));
}

void writeLines(const QString& path, const QByteArrayList& lines) {
    writeBytes(path, join_lines(lines));
}

void writeLines(const QString& path, const QStringList& lines) {
    QByteArrayList bytes;
    bytes.reserve(lines.size());
    for (const QString& l : lines)
        bytes.append(l.toUtf8());
    writeLines(path, bytes);
}

} // namespace textfiles
