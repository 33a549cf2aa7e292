/*
 * Keeps one user-only folder of recovery files and works on it through a single descriptor opened
 * in the constructor. Every later open, write, rename, stat and unlink is made relative to that
 * descriptor, with links refused. Each file that is read is checked for type, owner and write bits
 * both before and after it is opened. write() puts a file in place through a synced temporary file
 * and a rename. scan() reads the folder once, clears stale temporary files, free lock files and
 * damaged or expired copies, and parses the remaining headers; readText() reads one copy whole,
 * while takeLock() holds an flock on the editor's lock file for the store's lifetime and
 * lockHeld() probes any token's lock.
 */
#include "recovery/RecoveryStore.h"

#include "core/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether a folder or file of the copies may be trusted; empty when it may, else why not.
QString distrust(const struct stat& st, bool folder) {
    // The checks work on lstat data, so a link is caught before anything follows it. The type is
    // checked before the owner and the mode, so a FIFO, or a folder where a file belongs, gets its
    // own reason.
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("это символическая ссылка");
    if (folder && !S_ISDIR(st.st_mode))
        return S_ISREG(st.st_mode) ? QStringLiteral("это файл, а не папка")
                                   : msg::notRegularFile(st.st_mode);
    if (!folder && !S_ISREG(st.st_mode))
        return msg::notRegularFile(st.st_mode);
    if (st.st_uid != geteuid())
        return QStringLiteral("владелец другой пользователь");
    // Only the write bits of group and others cause a refusal; read bits pass here and are cleared
    // by fchmod once the descriptor is open.
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return folder ? QStringLiteral("в неё могут писать другие пользователи")
                      : QStringLiteral("в него могут писать другие пользователи");
    return {};
}

QByteArray local(const QString& name) {
    return QFile::encodeName(name);
}

QString random_hex() {
    const quint64 n = QRandomGenerator::system()->generate64();
    // Sixty-four bits from the system source, written in hex and zero-padded to 16 digits: 0xabc
    // becomes "0000000000000abc", so every token and every temporary suffix has the same length.
    return QString::number(n, 16).rightJustified(16, QLatin1Char('0'));
}

int write_all(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        // Writes at most 1 MiB (1 << 20 bytes) per call. A short write advances and loops, and
        // EINTR retries. Any other error returns its errno with the rest unwritten, and an empty
        // buffer returns 0 at once.
        const ssize_t n = ::write(fd, data, size_t(std::min<qsizetype>(size, 1 << 20)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        size -= n;
    }
    return 0;
}

// Reads up to `size` bytes into `data`; how many it got.
qsizetype read_some(int fd, char* data, qsizetype size) {
    qsizetype got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, data + got, size_t(size - got));
        // EINTR retries. End of file or any other error stops the loop and returns the count so
        // far, which the callers compare with what they asked for.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    return got;
}

QByteArray read_up_to(int fd, qint64 limit) {
    // Allocates `limit` bytes and cuts them down to what arrived, so a file shorter than the limit
    // gives a shorter array.
    QByteArray out(qsizetype(limit), Qt::Uninitialized);
    out.truncate(read_some(fd, out.data(), out.size()));
    return out;
}

// Whether exactly `size` bytes were there to read.
bool read_into(int fd, char* data, qsizetype size) {
    return read_some(fd, data, size) == size;
}

QString first_line_of(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readLine(256)).trimmed();
}

// The process's start time in clock ticks after boot: field 22 of /proc/self/stat, counted
// after the command name's closing parenthesis (the name may hold blanks and parentheses).
quint64 start_time() {
    QFile f(QStringLiteral("/proc/self/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = f.readAll();
    // For "1234 (a b) S 1 ...", lastIndexOf(')') + 2 skips ") ", so fields[0] is the state (field
    // 3) and field 22 is index 19. Content that cannot be read, or has too few fields, gives 0.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 19 ? fields.at(19).toULongLong() : 0;
}

} // namespace

recovery::Writer this_writer() {
    recovery::Writer w;
    w.host = QSysInfo::machineHostName();
    w.bootId = first_line_of(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    w.pid = qint64(::getpid());
    w.startTime = start_time();
    w.token = random_hex();
    return w;
}

RecoveryStore::RecoveryStore(const QString& folder) : folder_(folder) {
    // The folders above are the user's own business; only the last two are made here, 700.
    const QString parent = QFileInfo(folder).path();
    // Only the grandparent is made by mkpath, with its default modes. The parent's mkdir result is
    // ignored, since that folder may already exist.
    QDir().mkpath(QFileInfo(parent).path());
    ::mkdir(local(parent).constData(), 0700);
    // An existing folder is accepted here and then judged by the lstat below, which does not
    // follow a link.
    if (::mkdir(local(folder).constData(), 0700) != 0 && errno != EEXIST) {
        problem_ = recovery::folder_refused_text(folder, msg::reason(errno));
        return;
    }
    struct stat st {};
    if (::lstat(local(folder).constData(), &st) != 0) {
        problem_ = recovery::folder_refused_text(folder, msg::reason(errno));
        return;
    }
    QString why = distrust(st, true);
    if (why.isEmpty()) {
        const int fd =
            ::open(local(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat opened {};
        if (fd < 0) {
            why = msg::reason(errno);
        } else if (::fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev ||
                   opened.st_ino != st.st_ino) {
            // Swapped between the look and the open.
            why = QStringLiteral("папка подменена");
            ::close(fd);
        } else {
            // Ours and not writable by others: what others may read of it is closed.
            if (opened.st_mode & 0077)
                ::fchmod(fd, 0700);
            // dir_ is set only here, and every member checks it, so with a refused folder each of
            // them does nothing or fails.
            dir_ = fd;
        }
    }
    if (!why.isEmpty())
        problem_ = recovery::folder_refused_text(folder, why);
}

RecoveryStore::~RecoveryStore() {
    if (lock_ >= 0)
        ::close(lock_);
    if (dir_ >= 0)
        ::close(dir_);
}

bool RecoveryStore::takeLock(const QString& token, QString* reason) {
    if (dir_ < 0)
        return false;
    // O_EXCL: a token whose lock file already exists fails with EEXIST instead of sharing that
    // file.
    const int fd = ::openat(dir_, local(recovery::lock_name(token)).constData(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Waited for: the file is new, and another editor that looks whether it is held holds it
    // only for that moment.
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
        if (reason)
            *reason = msg::reason(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    lock_ = fd;
    return true;
}

bool RecoveryStore::lockHeld(const QString& token) const {
    if (dir_ < 0 || token.isEmpty())
        return false;
    const int fd = ::openat(dir_, local(recovery::lock_name(token)).constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The lock counts as held only when the shared lock is refused with EWOULDBLOCK; any other
    // flock failure counts as free. lock_ is a separate open file, so this editor's own lock also
    // reads as held.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // closing this descriptor drops only its own lock
    return held;
}

int RecoveryStore::write(const QString& name, QByteArrayView head, QByteArrayView body) {
    if (dir_ < 0)
        return EBADF;
    const QByteArray temp =
        local(QLatin1Char('.') + name + QLatin1Char('.') + random_hex() + QStringLiteral(".tmp"));
    const int fd = ::openat(dir_, temp.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    // Sets exactly 600, whatever the umask removed at creation.
    int error = ::fchmod(fd, 0600) == 0 ? 0 : errno;
    if (!error)
        error = write_all(fd, head.data(), head.size());
    if (!error)
        error = write_all(fd, body.data(), body.size());
    // The file is synced before the rename, so the final name never points at data that is not yet
    // on disk.
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && beforeRename)
        beforeRename();
    if (!error && ::renameat(dir_, temp.constData(), dir_, local(name).constData()) != 0)
        error = errno;
    // On any failure the temporary file is removed and the target name is left as it was.
    if (error) {
        ::unlinkat(dir_, temp.constData(), 0);
        return error;
    }
    ::fsync(dir_);
    return 0;
}

void RecoveryStore::remove(const QString& name) {
    if (dir_ >= 0)
        ::unlinkat(dir_, local(name).constData(), 0);
}

int RecoveryStore::openOwnFile(const QString& name, QString* why, qint64* size) const {
    why->clear();
    struct stat st {};
    if (::fstatat(dir_, local(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return -1;
    *why = distrust(st, false);
    if (!why->isEmpty())
        return -1;
    const int fd =
        ::openat(dir_, local(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat opened {};
    if (fd < 0)
        return -1;
    if (::fstat(fd, &opened) != 0 || opened.st_ino != st.st_ino || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return -1;
    }
    if (opened.st_mode & 0077)
        ::fchmod(fd, 0600);
    *size = qint64(opened.st_size);
    return fd;
}

RecoveryStore::Scan RecoveryStore::scan(bool removeExpired, const QDateTime& now) {
    Scan result;
    if (dir_ < 0)
        return result;
    // A duplicate is used because closedir closes its descriptor. The duplicate shares dir_'s read
    // position, so rewinddir restarts from the first entry on every scan.
    const int fd = ::dup(dir_);
    DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!d) {
        if (fd >= 0)
            ::close(fd);
        return result;
    }
    ::rewinddir(d);
    QStringList names;
    // All names are gathered and the stream is closed before anything is removed, so no unlink
    // runs during readdir.
    while (const dirent* e = ::readdir(d)) {
        const QString name = QFile::decodeName(e->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names << name;
    }
    ::closedir(d);

    // The minute is counted on the system clock, not on `now`. Temporary and lock files younger
    // than a minute may belong to an editor that is still writing or has just started.
    const time_t minuteAgo = ::time(nullptr) - 60;
    for (const QString& name : names) {
        struct stat st {};
        if (::fstatat(dir_, local(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(".tmp"))) {
            // Left by a writer that died before its rename.
            if (S_ISREG(st.st_mode) && st.st_mtime < minuteAgo)
                ::unlinkat(dir_, local(name).constData(), 0);
            continue;
        }
        const QString token = recovery::token_of_lock(name);
        if (!token.isEmpty()) {
            // A lock file is removed only when it is a regular file, older than a minute and held
            // by no one.
            if (S_ISREG(st.st_mode) && st.st_mtime < minuteAgo && !lockHeld(token))
                ::unlinkat(dir_, local(name).constData(), 0);
            continue;
        }
        if (!recovery::is_copy_name(name))
            continue;
        QString why;
        qint64 size = 0;
        const int file = openOwnFile(name, &why, &size);
        if (file < 0) {
            if (!why.isEmpty())
                result.refused << recovery::file_refused_text(folder_ + QLatin1Char('/') + name,
                                                              why);
            continue;
        }
        // Reads the header limit plus 2 bytes, which lets parse_header find a blank line that ends
        // right at kMaxHeader.
        const QByteArray head = read_up_to(file, std::min<qint64>(size, recovery::kMaxHeader + 2));
        ::close(file);
        const std::optional<recovery::ParsedHeader> parsed = recovery::parse_header(head, size);
        // A damaged header is removed whatever `removeExpired` says; a whole but old copy is
        // removed only when it is set.
        if (!parsed || (removeExpired && recovery::expired(parsed->header.time, now))) {
            ::unlinkat(dir_, local(name).constData(), 0);
            continue;
        }
        result.copies.append({name, parsed->header});
    }
    return result;
}

bool RecoveryStore::readText(const QString& name, QByteArray* text, recovery::CopyHeader* header) {
    if (dir_ < 0)
        return false;
    QString why;
    qint64 size = 0;
    const int fd = openOwnFile(name, &why, &size);
    if (fd < 0)
        return false;
    // The header first, then the text straight into its own buffer: a large copy is held once.
    const QByteArray head = read_up_to(fd, std::min<qint64>(size, recovery::kMaxHeader + 2));
    const std::optional<recovery::ParsedHeader> parsed = recovery::parse_header(head, size);
    bool ok = parsed.has_value();
    if (ok) {
        // parse_header made sure the file is exactly textOffset + length bytes, so these bytes fit
        // in `out`. A 1 000 000-byte file with a 200-byte header gives 65 338 bytes here out of
        // the 65 538 read, and read_into fetches the other 934 462. A small file is already whole
        // in `head`, so the read asks for 0 bytes and succeeds.
        const QByteArrayView start = QByteArrayView(head).sliced(parsed->textOffset);
        QByteArray out(qsizetype(parsed->header.length), Qt::Uninitialized);
        std::copy(start.begin(), start.end(), out.begin());
        ok = read_into(fd, out.data() + start.size(), out.size() - start.size());
        if (ok)
            *text = std::move(out);
        if (ok && header)
            *header = parsed->header;
    }
    ::close(fd);
    return ok;
}
