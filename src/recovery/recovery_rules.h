#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The recovery copies of unsaved text: their file format, where they live, which one is offered
// and how the bar words it. Plain values only; the files are written by RecoveryStore.
namespace recovery {

// Who wrote a copy: enough to tell whether that editor still runs. `token` names the editor's
// lock file and its copies; it is random for every run.
struct Writer {
    QString host;
    QString bootId;
    qint64 pid = 0;
    quint64 startTime = 0; // the process's start, in clock ticks after boot (/proc/PID/stat)
    QString token;
    friend bool operator==(const Writer&, const Writer&) = default;
};

// What a copy says of its text.
struct CopyHeader {
    // The file the text belongs to; empty for a text that has no file yet.
    QString path;
    // When the copy was written (UTC, whole seconds).
    QDateTime time;
    Writer writer;
    // The editor dropped this text (another file opened, a template chosen, the window closed):
    // it is not written again, so it may be offered while that editor still runs.
    bool left = false;
    // The length of the text in bytes.
    qint64 length = 0;
    friend bool operator==(const CopyHeader&, const CopyHeader&) = default;
};

// The whole file of a copy: a header of "key: value" lines (the path and the host
// percent-encoded, so that no byte of them can break a line), an empty line, then the text byte
// for byte. The header names the text's length, so a copy cut short is known.
QByteArray encode_copy(const CopyHeader& header, QByteArrayView text);
// The header alone, up to the text of `length` bytes that follows it.
QByteArray encode_header(const CopyHeader& header, qint64 length);

// The longest header a reader takes before it gives up.
constexpr qsizetype kMaxHeader = 64 * 1024;

struct ParsedHeader {
    CopyHeader header;
    // Where the text starts in the file.
    qsizetype textOffset = 0;
};
// The header at the start of a copy file of `fileSize` bytes (`head` holds at least the header;
// it may hold more). Nothing when it is not a copy, is damaged, or when the file is not exactly
// as long as the header says (cut short, or grown).
std::optional<ParsedHeader> parse_header(QByteArrayView head, qint64 fileSize);

// A file's bytes as «Сохранить» would write them back after loading them (every line ended by
// LF): what the text is compared with, so an untouched CR LF file is not "modified".
QByteArray saved_form(const QByteArray& file);

// The folder of the copies: $XDG_STATE_HOME/varmo-mini/recovery, with ~/.local/state when the
// variable is unset, empty or not an absolute path. `stateHome` is the variable's value (null
// when unset), `home` the user's home folder.
QString copies_folder(const QByteArray& stateHome, const QString& home);

// File names in the folder: the editor's lock file, and its copies numbered in the order its
// texts came (one number per text, rewritten in place while that text is edited).
QString lock_name(const QString& token);
QString copy_name(const QString& token, int number);
// Whether a name is a copy's (a lock file, a temporary file or a stranger is not).
bool is_copy_name(const QString& name);
// The token of a lock file's name; empty when the name is not a lock file's.
QString token_of_lock(const QString& name);

// Whether a copy may be offered: its editor is gone (its lock is free, or it ran on another
// machine or before the last boot), or it left the text.
bool offerable(const CopyHeader& copy, const Writer& here, bool lockHeld);

// Copies older than this are removed at start.
constexpr int kKeepDays = 30;
bool expired(const QDateTime& copyTime, const QDateTime& now);

// The order in which copies are offered: newest first (by the time they were written; equal
// times by path). Returns indexes into `copies`.
QList<int> offer_order(const QList<CopyHeader>& copies);

// The bar's text for a copy, with "ещё N" when N more wait after it. `now` is local time: a
// copy of today says the hour only, an older one the date too.
QString bar_text(const CopyHeader& copy, int more, const QDateTime& now);
// The bar's text when the file on disk changed after the copy was written.
QString changed_on_disk_text(const CopyHeader& copy, const QDateTime& now);

// The message line's texts.
QString cannot_write_text(const QString& reason);
QString folder_refused_text(const QString& folder, const QString& why);
// A file in the folder that is not read (a link, a FIFO, someone else's, writable by others).
QString file_refused_text(const QString& path, const QString& why);
// What the message line says of the files a look passed over: the first, and how many more.
QString files_refused_text(const QStringList& refused);

} // namespace recovery
