#include "core/TextFiles.h"

#include "core/Messages.h"
#include "core/PlatformError.h"
#include "core/text_lines.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace textfiles {

namespace {

// Closes the descriptor when the scope ends, however it ends.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
    // Closes now and reports the result: some file systems report a failed write only here.
    int close() {
        const int r = ::close(fd);
        fd = -1;
        return r == 0 ? 0 : errno;
    }
};

[[noreturn]] void failRead(const QString& path, int err) {
    throw PlatformError(msg::cannotRead(path, msg::reason(err)));
}

[[noreturn]] void failWrite(const QString& path, int err) {
    throw PlatformError(msg::cannotWrite(path, msg::reason(err)));
}

// Writes every byte at `offset`; 0 or the errno of the write that failed.
int writeAll(int fd, const char* data, qint64 size, off_t offset) {
    while (size > 0) {
        const size_t chunk = size_t(std::min<qint64>(size, qint64(1) << 30));
        const ssize_t done = ::pwrite(fd, data, chunk, offset);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (done == 0)
            return EIO;
        data += done;
        size -= done;
        offset += done;
    }
    return 0;
}

int syncFile(int fd) {
    if (::fsync(fd) == 0)
        return 0;
    // A file system that cannot sync (some FUSE and special mounts) has still taken the bytes.
    return errno == EINVAL || errno == EROFS ? 0 : errno;
}

// The path a write really replaces: a link is followed, also one whose file does not exist yet,
// so it stays a link to the new text.
QByteArray writeTarget(const QByteArray& native) {
    QByteArray path = native;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(path.constData(), buf, sizeof buf - 1);
        if (n <= 0)
            return path;
        const QByteArray link(buf, n);
        if (link.startsWith('/')) {
            path = link;
        } else {
            const qsizetype slash = path.lastIndexOf('/');
            path = slash < 0 ? link : path.left(slash + 1) + link;
        }
    }
    return path;
}

// Overwrites a writable file in place when its folder forbids a temporary file beside it. The
// room for the new text is reserved first, and a failure part-way puts the old bytes back, so
// a full disk never leaves the file shortened or mixed.
void writeInPlace(const QString& path, const QByteArray& target, const QByteArray& bytes) {
    Fd file(::open(target.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (file.fd < 0)
        failWrite(path, errno);
    QByteArray old;
    char buf[1 << 16];
    for (;;) {
        const ssize_t got = ::read(file.fd, buf, sizeof buf);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            failWrite(path, errno);
        }
        old.append(buf, got);
    }
    if (bytes.size() > old.size()) {
        const int err = ::posix_fallocate(file.fd, 0, bytes.size());
        if (err != 0 && err != EOPNOTSUPP && err != EINVAL) {
            // Nothing of the old text was touched; only the length may have grown.
            (void)::ftruncate(file.fd, old.size());
            failWrite(path, err);
        }
    }
    int err = writeAll(file.fd, bytes.constData(), bytes.size(), 0);
    if (err == 0 && ::ftruncate(file.fd, bytes.size()) != 0)
        err = errno;
    if (err == 0)
        err = syncFile(file.fd);
    if (err != 0) {
        // Best effort: the old bytes fit where they were.
        (void)writeAll(file.fd, old.constData(), old.size(), 0);
        (void)::ftruncate(file.fd, old.size());
        (void)::fsync(file.fd);
        failWrite(path, err);
    }
    if (const int closeErr = file.close(); closeErr != 0)
        failWrite(path, closeErr);
}

} // namespace

QByteArray readBytes(const QString& path) {
    if (path.isEmpty())
        failRead(path, ENOENT);
    const QByteArray native = QFile::encodeName(path);
    // A FIFO or a device is refused before it is opened: opening or reading one can block for
    // ever or have effects of its own.
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        failRead(path, errno);
    if (S_ISDIR(st.st_mode))
        failRead(path, EISDIR);
    if (!S_ISREG(st.st_mode))
        throw PlatformError(msg::cannotRead(path, msg::notRegularFile(st.st_mode)));
    // Non-blocking, in case the name was replaced by a FIFO since the look above.
    Fd file(::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.fd < 0)
        failRead(path, errno);
    if (::fstat(file.fd, &st) != 0)
        failRead(path, errno);
    if (!S_ISREG(st.st_mode))
        throw PlatformError(msg::cannotRead(path, msg::notRegularFile(st.st_mode)));
    QByteArray data;
    if (st.st_size > 0)
        data.reserve(st.st_size);
    char buf[1 << 16];
    for (;;) {
        const ssize_t got = ::read(file.fd, buf, sizeof buf);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            failRead(path, errno);
        }
        data.append(buf, got);
    }
    return data;
}

QByteArrayList readLines(const QString& path) {
    return split_lines(readBytes(path));
}

// The new text goes to a temporary file beside the old one, every write, the sync and the close
// are checked, and only then does it take the old file's name. Any failure removes the
// temporary file and leaves the old file byte for byte.
void writeBytes(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty())
        failWrite(path, ENOENT);
    const QByteArray target = writeTarget(QFile::encodeName(path));

    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists) {
        if (S_ISDIR(old.st_mode))
            failWrite(path, EISDIR);
        if (!S_ISREG(old.st_mode))
            throw PlatformError(msg::cannotWrite(path, msg::notRegularFile(old.st_mode)));
        if (::access(target.constData(), W_OK) != 0)
            failWrite(path, errno);
    }

    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder =
        slash < 0 ? QByteArray(".") : target.left(std::max<qsizetype>(slash, 1));
    const QByteArray base = target.mid(slash + 1);
    QByteArray temp;
    int fd = -1;
    int err = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // Short enough that a long file name still leaves room for the suffix.
        temp = folder + "/." + base.left(64) + '.' +
               QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        // A new file gets the usual mode through the umask; a replaced one keeps its own.
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    exists ? (old.st_mode & 07777) | S_IWUSR : 0666);
        err = fd < 0 ? errno : 0;
        if (fd < 0 && err != EEXIST)
            break;
    }
    if (fd < 0) {
        if (exists && (err == EACCES || err == EPERM))
            return writeInPlace(path, target, bytes);
        failWrite(path, err);
    }
    Fd file(fd);
    auto fail = [&](int e) {
        ::unlink(temp.constData());
        failWrite(path, e);
    };
    if (exists) {
        // The replaced file keeps its owner (when root saves a pupil's file) and its mode.
        if (::geteuid() == 0)
            (void)::fchown(file.fd, old.st_uid, old.st_gid);
        (void)::fchmod(file.fd, old.st_mode & 07777);
    }
    if (const int e = writeAll(file.fd, bytes.constData(), bytes.size(), 0); e != 0)
        fail(e);
    if (const int e = syncFile(file.fd); e != 0)
        fail(e);
    if (const int e = file.close(); e != 0)
        fail(e);
    if (::rename(temp.constData(), target.constData()) != 0)
        fail(errno);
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
