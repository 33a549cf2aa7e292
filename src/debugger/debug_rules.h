#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

struct Shared;

// The debugger's rules: what the debugger helper says (one JSON object per line), how its values
// are shown, which frames of a stack are the pupil's, the history of stops, and the command lines
// of the compile and of the debugged program. Plain values in, plain values out.

// A value as the helper describes it. `kind` is "null", "primitive", "string", "array",
// "object" or "unavailable".
struct DebugValue {
    QString kind;
    QString type;
    QString text;
    qint64 length = 0;
    bool cut = false;
    bool hasText = false;
    // The object's id in the program (strings, arrays, objects); empty for others.
    QString id;
    friend bool operator==(const DebugValue&, const DebugValue&) = default;
};

// A variable: a local, a parameter, `this`, a static field, or a child of an object or array
// ("field", "element").
struct DebugVariable {
    QString name;
    QString kind;
    QString type;
    DebugValue value;
    friend bool operator==(const DebugVariable&, const DebugVariable&) = default;
};

struct DebugFrame {
    QString className;
    QString method;
    QString file;
    int line = -1;
    bool pupil = false;
    friend bool operator==(const DebugFrame&, const DebugFrame&) = default;
};

struct DebugException {
    QString className;
    QString message;
    bool hasMessage = false;
    QString trace;
};

// One event of the helper; the fields its kind has are filled.
struct DebugEvent {
    QString event;
    int port = 0;
    QString token;
    QString reason;
    qint64 pid = 0;
    int line = 0;
    int to = 0;
    QString thread;
    QList<DebugFrame> frames;
    int frame = 0;
    QList<DebugVariable> variables;
    std::optional<DebugException> exception;
    QString id;
    int from = 0;
    std::optional<int> exitCode;
    QString message;
};

// One line of the helper's output; nothing for a line that is not an event object.
std::optional<DebugEvent> parse_debug_event(const QByteArray& line);

// The commands to the helper, each a line ending in LF.
QByteArray breakpoints_command(const QList<int>& lines);
QByteArray debug_command(const QStringList& fields);

// How a value is shown: strings quoted with escapes (a cut one with its length), `char` in
// single quotes, `null`, arrays with their length ("int[1000]"), objects by their short text or
// their class's simple name.
QString value_text(const DebugValue& value);
// Whether a value has children to ask for.
bool value_expandable(const DebugValue& value);

// The rows of the call stack: every frame of the pupil's classes a row of its own; each run of
// other frames (the JDK's) one row. `frame` is the first frame of the row, `count` how many.
struct FrameRow {
    int frame = 0;
    int count = 1;
    bool pupil = true;
    QString text;
    friend bool operator==(const FrameRow&, const FrameRow&) = default;
};
QList<FrameRow> frame_rows(const QList<DebugFrame>& frames);

// One stop of the program as it was shown: its line, its stack, the variables of the frame
// shown and the children of every node expanded at that stop (by path: "sum", "a/[3]",
// "this/p/x").
struct DebugStop {
    QString reason;
    int line = 0;
    QList<DebugFrame> frames;
    int frame = 0;
    QList<DebugVariable> variables;
    QHash<QString, QList<DebugVariable>> children;
    // The explanation of an exception stop, else empty.
    QString explanation;
};
// The memory a stop takes in the history, roughly.
qint64 stop_bytes(const DebugStop& stop);
// The path of a variable of a frame ("sum"; a static field "static:count") and of a child node
// ("a/[3]").
QString variable_path(const DebugVariable& variable);
QString child_path(const QString& parent, const QString& name);

// Every stop, oldest first, at most `maxStops` of them and `maxBytes` together (the oldest are
// dropped first). One of them is shown: the newest (the present) or an earlier one (the past).
class DebugHistory {
public:
    static constexpr int kMaxStops = 10000;
    static constexpr qint64 kMaxBytes = 64LL * 1024 * 1024;
    explicit DebugHistory(int maxStops = kMaxStops, qint64 maxBytes = kMaxBytes);

    // A new stop: kept as the newest and shown.
    void add(DebugStop stop);
    // The children of a node of the newest stop, as they were read.
    void addChildren(const QString& path, const QList<DebugVariable>& items);
    // One stop back / forward; false at the oldest / newest.
    bool back();
    bool forward();
    // Shows the newest again.
    void toPresent();
    void clear();

    bool isEmpty() const { return stops_.isEmpty(); }
    int size() const { return int(stops_.size()); }
    bool inPast() const { return shown_ < stops_.size() - 1; }
    int shownIndex() const { return int(shown_); }
    const DebugStop& shown() const { return stops_.at(shown_); }
    // The stop before the shown one, or null.
    const DebugStop* beforeShown() const { return shown_ > 0 ? &stops_.at(shown_ - 1) : nullptr; }
    DebugStop& newest() { return stops_.last(); }
    qint64 bytes() const { return bytes_; }
    // True once stops were dropped; takeTrimmedNotice() answers true the first time only.
    bool trimmed() const { return trimmed_; }
    bool takeTrimmedNotice();

private:
    void trim();
    QList<DebugStop> stops_;
    qsizetype shown_ = -1;
    qint64 bytes_ = 0;
    int maxStops_;
    qint64 maxBytes_;
    bool trimmed_ = false;
    bool noticed_ = false;
};

// The paths whose values differ between two stops of the same frame (the method and the depth
// of the shown frame alike): a value shown then and shown now with another text, or a variable
// that is new in that frame. Children count only where both stops have them. Nothing when
// `before` is null or shows another frame.
QSet<QString> changed_paths(const DebugStop* before, const DebugStop& now);

// Whether the source is a JavaFX program: it imports a class of a javafx package.
bool uses_javafx(const QByteArrayList& lines);

// The compile of the program to debug: with the variables' names (-g), the class files where
// «Компилировать» puts them (with a package below "./"), JavaFX's modules for a JavaFX program.
QStringList debug_compile_arguments(const Shared& s, const QString& packageName, bool javafx);

// The JDWP agent that connects to the helper, and what else the debugged program gets: -Xrs (a
// closed terminal ends a stopped program) and the start's token, which the helper checks.
QStringList debug_agent_options(int port, const QString& token);

// "0_debug_run.sh": the run of the class as «Запуск java - class - а (sh - скриптом)» does it
// (or the JavaFX run for a JavaFX program), with the agent's options, then "read p".
QStringList debug_run_script(const Shared& s, bool javafx, const QString& qualifiedClass, int port,
                             const QString& token);

// The errors of javac's output for `fileName`: line (1-based) and message, in order.
struct CompileError {
    int line = 0;
    QString message;
    friend bool operator==(const CompileError&, const CompileError&) = default;
};
QList<CompileError> javac_errors(const QString& output, const QString& fileName);
