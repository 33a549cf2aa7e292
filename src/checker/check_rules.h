#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the checker helper reports of one compiler diagnostic.
struct CheckDiagnostic {
    // "E" an error, "W" a warning, "N" a note.
    QString kind;
    // 1-based line; 0 when the diagnostic has no place in the text.
    int line = 0;
    // 1-based columns in characters, the last one exclusive.
    int column = 0;
    int endColumn = 0;
    // Byte offsets in the text that was sent, the last one exclusive.
    int from = 0;
    int to = 0;
    // The compiler's key (Diagnostic.getCode()) and its own English text.
    QString code;
    QString message;
    // The diagnostic's arguments as text. A nested diagnostic is "@" + code, then its English
    // text and its own arguments, each after a 0x1F byte.
    QStringList arguments;
    // For an error about an unknown name, a name known at that place that is close to it (a
    // misspelling of it: "System" for "Systen"); empty when none is.
    QString suggestion;
};

struct CheckAnswer {
    int id = 0;
    QList<CheckDiagnostic> diagnostics;
};

class QDataStream;

// One field of a frame: a 32-bit big-endian length, then the bytes.
void put_field(QDataStream& out, const QByteArray& bytes);
// Reads one such field as UTF-8 text; false when the length is negative, too large or cut short.
bool get_string(QDataStream& in, QString& s);

// A text above this size (about 15,000 lines) is a large one for the helper: it takes seconds
// to check, so it is checked only after a save or a compile, and a completion goes before it.
constexpr qsizetype kLargeCheckText = 1024 * 1024;

// The kinds of the frames spoken with the helper (the byte after a frame's length).
constexpr char kCheckFrame = 'C';
constexpr char kMemberFrame = 'M';

// One check request frame for the helper: a 32-bit big-endian length, the kind byte 'C', then
// the id, the source folder, the JavaFX folder (empty for none), the file name and the text's
// bytes, each field but the id as a 32-bit length and its bytes.
QByteArray check_request(int id, const QString& sourceFolder, const QString& fxFolder,
                         const QString& fileName, const QByteArray& text);

// One whole answer frame of the helper: its kind and the bytes after the kind.
struct HelperFrame {
    char kind = 0;
    QByteArray body;
};

// Takes one whole answer frame off the front of `buffer`. Nothing while the frame is not whole;
// `broken` becomes true (and nothing is returned) when the bytes cannot be a frame.
std::optional<HelperFrame> take_helper_frame(QByteArray& buffer, bool& broken);

// The check answer in a frame's body; nothing when the bytes are not one.
std::optional<CheckAnswer> read_check_answer(const QByteArray& body);

// Takes one whole check answer off the front of `buffer` (a frame of another kind is broken).
std::optional<CheckAnswer> take_check_answer(QByteArray& buffer, bool& broken);

// The message table: "code=text" lines in UTF-8; blank lines and lines starting with "#" are
// skipped. In a text, {N} is argument N and {N.M} argument M of the nested diagnostic N;
// {N:элемент|элемента|элементов} (or {N.M:...}) is the form of the noun after that number.
QHash<QString, QString> parse_check_messages(const QByteArray& file);

// The Russian message of a diagnostic: its code's text from the table with the arguments filled
// in (argument values that have texts of their own, like "kindname.variable" or a nested
// diagnostic, are worded by the table too); the compiler's own text when the table has no entry
// for the code or the entry names an argument the diagnostic does not have. A suggested name
// adds the table's `kSuggestionKey` text with the name as {0} («Возможно, имелось в виду
// «System»?»), after ". ", to a worded message.
QString check_message(const QHash<QString, QString>& table, const CheckDiagnostic& diagnostic);
inline constexpr char kSuggestionKey[] = "varmo.suggestion";

// Only sources are checked: a file name ending in ".java" (or no file yet).
bool is_checkable_name(const QString& fileName);

// The file of Russian texts (the compiler's messages and the runtime explanations) in the
// program's folder.
QString checker_messages_path(const QString& programFolder);

// How the helper's start uses a class-data archive of its classes (which makes it start
// quicker and smaller): not at all, from the archive, or by a training run that lists the
// classes it loads for the archive (ArchiveUse::Train; checker_dump_arguments then writes it).
enum class ArchiveUse { None, Read, Train };

// The arguments `java` is started with to run the helper `jar`: a small heap, the quick
// compiler only and the serial collector, so the helper stays light beside the pupil's programs;
// where the machine has more than two cores (`cores`), a second compiler thread, and
// everywhere methods compiled after fewer calls than the JVM's default, so that the compiler's
// first run on a text is compiled sooner. The JVM's own messages (a stale archive's warning
// among them) go to standard error, never among the answers. A training run checks a sample,
// writes the list of the classes it loaded to `file` and ends; a read names the archive `file`.
QStringList checker_arguments(const QString& jar, ArchiveUse use = ArchiveUse::None,
                              const QString& file = QString(), int cores = 2);

// The arguments of the JVM run that writes the static class-data archive `archive` of the
// classes in `classList` (a training run's list) for the helper `jar`, for a helper started
// with checker_arguments. tools/checker/make-check-archive makes archives the same way.
QStringList checker_dump_arguments(const QString& jar, const QString& classList,
                                   const QString& archive);

// The key of the helper's class-data archive for one JDK and one helper jar: a digest of the
// JDK's "release" file (its version and build), the jar's real path and its size and time, so a
// JDK update, a new helper or a helper at another place (a moved program folder) leads to
// another archive, never to a stale one: the JVM refuses an archive made for a jar at another
// path, and would take one made by a JDK of the same build that another "release" names.
// tools/checker/make-check-archive, which makes the archives of an install and of a build,
// writes the same rule in shell.
QString checker_archive_key(const QByteArray& jdkRelease, const QString& jarRealPath,
                            qint64 jarSize, qint64 jarTime);

// The file name of an archive: its key and its own size in bytes, "varmo-check-KEY-SIZE.jsa".
// The JVM maps an archive without checking its length and crashes on one cut short, so an
// archive is used only when the file still has the size it was made with.
QString checker_archive_file_name(const QString& key, qint64 archiveSize);

// Whether a file named `fileName`, `size` bytes long and beginning with `head`, is a whole
// archive for `key`: the name is the key's with this size, and the file begins as the JVM's
// class-data archives do (a static or a dynamic one).
bool is_whole_checker_archive(const QString& key, const QString& fileName, qint64 size,
                              const QByteArray& head);

// Where an install keeps the archives it made for the helper jar at `jarRealPath`: for
// ROOT/usr/lib/varmo-mini/varmo-check.jar the cache folder ROOT/var/cache/varmo-mini (the same
// rule by which the launcher finds /etc/varmo-mini), for PREFIX/lib/varmo-mini/varmo-check.jar
// PREFIX/var/cache/varmo-mini; "" for a jar anywhere else.
QString installed_archive_folder(const QString& jarRealPath);
