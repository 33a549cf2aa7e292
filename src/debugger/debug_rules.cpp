/*
 * Turns the debugger helper's output into values and back: each JSON line becomes a DebugEvent,
 * and commands go out as tab-separated lines. DebugValue and the stack frames become display text,
 * Java-literal style, and runs of JDK frames fold into single rows. DebugHistory keeps stops
 * newest last and tracks their estimated size with stop_bytes, so add, addChildren and trim must
 * each subtract a stop's estimate before changing it and add it back afterwards. changed_paths
 * compares two stops by the same path keys that variable_path and child_path build. The rest
 * builds the javac arguments, the JDWP options and the bash run script.
 */
#include "debugger/debug_rules.h"

#include "core/Shared.h"
#include "core/quoting.h"
#include "core/settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// JSON numbers arrive as doubles, and QString::number on a large double gives exponent form
// ("1.23457e+12"), so the id is cut to qint64 first to keep every digit ("1234567890123"); a
// missing or non-string, non-number value gives an empty id.
QString id_of(const QJsonValue& v) {
    if (v.isDouble())
        return QString::number(qint64(v.toDouble()));
    return v.toString();
}

// Any missing key leaves the default (empty, 0, false); hasText records whether "text" was present
// at all, so value_text can tell an empty text from no text.
DebugValue read_value(const QJsonObject& o) {
    DebugValue v;
    v.kind = o.value(QLatin1String("kind")).toString();
    v.type = o.value(QLatin1String("type")).toString();
    v.hasText = o.contains(QLatin1String("text"));
    v.text = o.value(QLatin1String("text")).toString();
    v.length = qint64(o.value(QLatin1String("length")).toDouble());
    v.cut = o.value(QLatin1String("cut")).toBool();
    v.id = id_of(o.value(QLatin1String("id")));
    return v;
}

// A non-array gives an empty list; an item that is not an object still yields a variable, with
// empty fields.
QList<DebugVariable> read_variables(const QJsonValue& list) {
    QList<DebugVariable> out;
    for (const QJsonValue& item : list.toArray()) {
        const QJsonObject o = item.toObject();
        DebugVariable var;
        var.name = o.value(QLatin1String("name")).toString();
        var.kind = o.value(QLatin1String("kind")).toString();
        var.type = o.value(QLatin1String("type")).toString();
        var.value = read_value(o.value(QLatin1String("value")).toObject());
        out << var;
    }
    return out;
}

// With no dot lastIndexOf is -1, so mid(0) returns the whole name: "java.lang.String" gives
// "String", "int[]" stays "int[]".
QString simple_name(const QString& qualified) {
    return qualified.mid(qualified.lastIndexOf(QLatin1Char('.')) + 1);
}

// A character as Java writes it in a literal.
QString escaped(QChar c, QChar quote) {
    switch (c.unicode()) {
    case '\n':
        return QStringLiteral("\\n");
    case '\t':
        return QStringLiteral("\\t");
    case '\r':
        return QStringLiteral("\\r");
    case '\b':
        return QStringLiteral("\\b");
    case '\f':
        return QStringLiteral("\\f");
    case '\\':
        return QStringLiteral("\\\\");
    default:
        break;
    }
    // The delimiter is escaped only when it is the one in use, so a double quote inside a char
    // literal stays bare.
    if (c == quote)
        return QStringLiteral("\\") + c;
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
        return QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
    return QString(c);
}

// For example, a"b with '"' as the delimiter gives "a\"b".
QString quoted(const QString& text, QChar quote) {
    QString out = quote;
    for (QChar c : text)
        out += escaped(c, quote);
    return out + quote;
}

// Each path of a stop with its value's text.
QHash<QString, QString> path_texts(const DebugStop& stop) {
    QHash<QString, QString> out;
    for (const DebugVariable& v : stop.variables)
        out.insert(variable_path(v), value_text(v.value));
    for (auto it = stop.children.cbegin(); it != stop.children.cend(); ++it)
        for (const DebugVariable& v : it.value())
            out.insert(child_path(it.key(), v.name), value_text(v.value));
    return out;
}

// The depth is counted from the bottom of the stack, so the same invocation keeps its key when
// calls are pushed above it. For example, 3 frames with frame 0 shown and 4 frames with frame 1
// shown both end in "#3". An out-of-range index gives an empty key.
QString shown_frame_key(const DebugStop& stop) {
    if (stop.frame < 0 || stop.frame >= stop.frames.size())
        return QString();
    const DebugFrame& f = stop.frames.at(stop.frame);
    return f.className + QLatin1Char('.') + f.method + QLatin1Char('#') +
           QString::number(stop.frames.size() - stop.frame);
}

} // namespace

// Returns nothing for bad JSON, a non-object or an empty "event". Absent keys leave zeros and
// empties, except a frame's line, which defaults to -1.
std::optional<DebugEvent> parse_debug_event(const QByteArray& line) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    DebugEvent e;
    e.event = o.value(QLatin1String("event")).toString();
    if (e.event.isEmpty())
        return std::nullopt;
    e.port = o.value(QLatin1String("port")).toInt();
    e.token = o.value(QLatin1String("token")).toString();
    e.reason = o.value(QLatin1String("reason")).toString();
    e.pid = qint64(o.value(QLatin1String("pid")).toDouble());
    e.line = o.value(QLatin1String("line")).toInt();
    e.to = o.value(QLatin1String("to")).toInt();
    e.thread = o.value(QLatin1String("thread")).toString();
    for (const QJsonValue& item : o.value(QLatin1String("frames")).toArray()) {
        const QJsonObject f = item.toObject();
        e.frames << DebugFrame{
            f.value(QLatin1String("class")).toString(), f.value(QLatin1String("method")).toString(),
            f.value(QLatin1String("file")).toString(), f.value(QLatin1String("line")).toInt(-1),
            f.value(QLatin1String("pupil")).toBool()};
    }
    e.frame = o.value(QLatin1String("frame")).toInt();
    e.variables = read_variables(o.value(QLatin1String("variables")));
    if (o.value(QLatin1String("exception")).isObject()) {
        const QJsonObject x = o.value(QLatin1String("exception")).toObject();
        DebugException ex;
        ex.className = x.value(QLatin1String("class")).toString();
        ex.hasMessage = x.value(QLatin1String("message")).isString();
        ex.message = x.value(QLatin1String("message")).toString();
        ex.trace = x.value(QLatin1String("trace")).toString();
        e.exception = ex;
    }
    e.id = id_of(o.value(QLatin1String("id")));
    e.from = o.value(QLatin1String("from")).toInt();
    // A "children" event carries its list under "items", which replaces whatever "variables" gave.
    if (e.event == QLatin1String("children"))
        e.variables = read_variables(o.value(QLatin1String("items")));
    // exitCode is set only when the value is numeric, so an absent code stays distinguishable from
    // 0.
    if (o.value(QLatin1String("exitCode")).isDouble())
        e.exitCode = o.value(QLatin1String("exitCode")).toInt();
    e.message = o.value(QLatin1String("message")).toString();
    return e;
}

// For example, {3, 17} gives "breakpoints\t3,17\n"; an empty list gives "breakpoints\t\n".
QByteArray breakpoints_command(const QList<int>& lines) {
    QStringList numbers;
    for (int line : lines)
        numbers << QString::number(line);
    return debug_command({QStringLiteral("breakpoints"), numbers.join(QLatin1Char(','))});
}

// Each field is taken by copy, so stripping it leaves the caller's list as it was. Stripping keeps
// a field from splitting into two fields or ending the line early.
QByteArray debug_command(const QStringList& fields) {
    QStringList clean;
    // A field never carries a tab or a line break of its own.
    for (QString f : fields)
        clean << f.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    return clean.join(QLatin1Char('\t')).toUtf8() + '\n';
}

QString value_text(const DebugValue& v) {
    if (v.kind == QLatin1String("null"))
        return QStringLiteral("null");
    if (v.kind == QLatin1String("primitive")) {
        if (v.type == QLatin1String("char"))
            return quoted(v.text, QLatin1Char('\''));
        return v.text;
    }
    if (v.kind == QLatin1String("string")) {
        QString out = quoted(v.text, QLatin1Char('"'));
        // A cut string gets the full length the helper reported, not the length of the text
        // received.
        if (v.cut)
            out += QStringLiteral("… (длина %1)").arg(v.length);
        return out;
    }
    if (v.kind == QLatin1String("array")) {
        QString type = simple_name(v.type);
        const qsizetype at = type.indexOf(QLatin1String("[]"));
        if (at < 0)
            return type + QStringLiteral("[%1]").arg(v.length);
        // The length goes into the first bracket pair: type "int[][]" with length 3 gives "int[" +
        // "3" + "][]" = "int[3][]".
        return type.left(at + 1) + QString::number(v.length) + type.mid(at + 1);
    }
    if (v.kind == QLatin1String("object"))
        return v.hasText ? v.text : simple_name(v.type);
    // Any kind not handled above, "unavailable" included, gets this fixed text.
    return QStringLiteral("(недоступно)");
}

// A string never expands, even though it has an id; an empty array has nothing to ask for.
bool value_expandable(const DebugValue& v) {
    if (v.kind == QLatin1String("array"))
        return v.length > 0;
    return v.kind == QLatin1String("object") && !v.id.isEmpty();
}

// Consecutive non-pupil frames merge: the row keeps its first index, count grows, and the text is
// rewritten with the count. For example, pupil, JDK, JDK, pupil gives rows {0}, {1, count 2}, {3}.
QList<FrameRow> frame_rows(const QList<DebugFrame>& frames) {
    QList<FrameRow> rows;
    for (int i = 0; i < frames.size(); ++i) {
        const DebugFrame& f = frames.at(i);
        if (!f.pupil && !rows.isEmpty() && !rows.last().pupil) {
            FrameRow& run = rows.last();
            ++run.count;
            run.text = QStringLiteral("… классы Java (%1)").arg(run.count);
            continue;
        }
        FrameRow row;
        row.frame = i;
        row.pupil = f.pupil;
        if (f.pupil) {
            row.text = simple_name(f.className) + QLatin1Char('.') + f.method;
            // A line of 0 or -1 (unknown) is left out of the row text.
            if (f.line > 0)
                row.text += QStringLiteral(", строка %1").arg(f.line);
        } else {
            row.text = QStringLiteral("… классы Java (1)");
        }
        rows << row;
    }
    return rows;
}

// Each string counts 2 bytes per UTF-16 unit plus the struct sizes, and 64 per children entry. The
// result depends only on the stop's contents, which lets DebugHistory subtract exactly what it
// added.
qint64 stop_bytes(const DebugStop& stop) {
    const auto varBytes = [](const DebugVariable& v) {
        return qint64(sizeof(DebugVariable)) +
               2 * (v.name.size() + v.kind.size() + v.type.size() + v.value.kind.size() +
                    v.value.type.size() + v.value.text.size() + v.value.id.size());
    };
    qint64 bytes = sizeof(DebugStop) + 2 * (stop.reason.size() + stop.explanation.size());
    for (const DebugFrame& f : stop.frames)
        bytes += sizeof(DebugFrame) + 2 * (f.className.size() + f.method.size() + f.file.size());
    for (const DebugVariable& v : stop.variables)
        bytes += varBytes(v);
    for (auto it = stop.children.cbegin(); it != stop.children.cend(); ++it) {
        bytes += 64 + 2 * it.key().size();
        for (const DebugVariable& v : it.value())
            bytes += varBytes(v);
    }
    return bytes;
}

// The prefix keeps a static field apart from a local of the same name.
QString variable_path(const DebugVariable& variable) {
    if (variable.kind == QLatin1String("static"))
        return QStringLiteral("static:") + variable.name;
    return variable.name;
}

QString child_path(const QString& parent, const QString& name) {
    return parent + QLatin1Char('/') + name;
}

DebugHistory::DebugHistory(int maxStops, qint64 maxBytes)
    : maxStops_(maxStops), maxBytes_(maxBytes) {}

// The shown index jumps to the new stop even when an earlier stop was being viewed.
void DebugHistory::add(DebugStop stop) {
    bytes_ += stop_bytes(stop);
    stops_.append(std::move(stop));
    shown_ = stops_.size() - 1;
    trim();
}

// Children always go to the newest stop, not the shown one; with no stops this does nothing.
void DebugHistory::addChildren(const QString& path, const QList<DebugVariable>& items) {
    if (stops_.isEmpty())
        return;
    DebugStop& stop = stops_.last();
    // The old estimate is removed before the change and the new one added after, so bytes_ stays
    // the sum over the kept stops.
    bytes_ -= stop_bytes(stop);
    QList<DebugVariable>& kept = stop.children[path];
    // Array elements come in parts; a part read again replaces nothing.
    for (const DebugVariable& v : items) {
        // Dedup is by name alone: with [0] and [1] kept and [1], [2] arriving, only [2] is added,
        // and the kept [1] keeps its old value.
        bool known = false;
        for (const DebugVariable& k : kept)
            known = known || k.name == v.name;
        if (!known)
            kept << v;
    }
    bytes_ += stop_bytes(stop);
    trim();
}

// Drops the oldest stops first until both limits hold, but never the last one left. shown_ moves
// down with the list so it still points at the same stop; if the shown stop itself is dropped, it
// is clamped to 0.
void DebugHistory::trim() {
    // The newest stop always stays.
    while (stops_.size() > 1 && (stops_.size() > maxStops_ || bytes_ > maxBytes_)) {
        bytes_ -= stop_bytes(stops_.first());
        stops_.removeFirst();
        shown_ = std::max<qsizetype>(0, shown_ - 1);
        trimmed_ = true;
    }
}

bool DebugHistory::back() {
    // With an empty history shown_ is -1, so back fails.
    if (shown_ <= 0)
        return false;
    --shown_;
    return true;
}

bool DebugHistory::forward() {
    // With an empty history both sides are -1, so forward fails.
    if (shown_ >= stops_.size() - 1)
        return false;
    ++shown_;
    return true;
}

void DebugHistory::toPresent() {
    shown_ = stops_.size() - 1;
}

// Clearing the notice flags too lets a new session report trimming again.
void DebugHistory::clear() {
    stops_.clear();
    shown_ = -1;
    bytes_ = 0;
    trimmed_ = false;
    noticed_ = false;
}

// A one-shot: after the first true it answers false until clear().
bool DebugHistory::takeTrimmedNotice() {
    if (!trimmed_ || noticed_)
        return false;
    noticed_ = true;
    return true;
}

// Gives nothing when there is no earlier stop, when the frame keys differ, or when the shown frame
// index is out of range.
QSet<QString> changed_paths(const DebugStop* before, const DebugStop& now) {
    QSet<QString> changed;
    if (!before || shown_frame_key(*before) != shown_frame_key(now) ||
        shown_frame_key(now).isEmpty())
        return changed;
    const QHash<QString, QString> then = path_texts(*before);
    const QHash<QString, QString> texts = path_texts(now);
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const QString& path = it.key();
        // The parent of "this/p/x" is "this/p". A child path counts only if that parent was
        // expanded at the earlier stop; a path missing from the earlier stop counts as changed.
        // For example, "sum" at "3" then "4" is reported, while "a/[3]" is skipped when the
        // earlier stop never expanded "a".
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash >= 0 && !before->children.contains(path.left(slash)))
            continue;
        const auto old = then.constFind(path);
        if (old == then.cend() || old.value() != it.value())
            changed.insert(path);
    }
    return changed;
}

bool uses_javafx(const QByteArrayList& lines) {
    // Anchored at the line start after whitespace, so a commented-out import does not count; both
    // plain and static imports match.
    static const QRegularExpression import(QStringLiteral("^\\s*import\\s+(static\\s+)?javafx\\."));
    for (const QByteArray& line : lines)
        if (line.contains("javafx.") && import.match(QString::fromUtf8(line)).hasMatch())
            return true;
    return false;
}

// -g keeps local variable names for the debugger. -d ./ is added only with a package, so javac
// lays out the package folders under the current one. The source file comes last.
QStringList debug_compile_arguments(const Shared& s, const QString& packageName, bool javafx) {
    QStringList args{QStringLiteral("-g")};
    if (!packageName.isEmpty())
        args << QStringLiteral("-d") << QStringLiteral("./");
    args << QStringLiteral("-encoding") << QStringLiteral("utf8");
    if (javafx)
        args << QStringLiteral("--module-path") << fx_module_path(s)
             << QStringLiteral("--add-modules") << fx_modules().join(QLatin1Char(','));
    args << s.fullfilename;
    return args;
}

// server=n makes the JVM connect out to the helper's port on loopback, and suspend=y holds it
// until the helper resumes it.
QStringList debug_agent_options(int port, const QString& token) {
    return {
        QStringLiteral("-agentlib:jdwp=transport=dt_socket,server=n,suspend=y,address=127.0.0.1:") +
            QString::number(port),
        QStringLiteral("-Xrs"), QStringLiteral("-Dvarmo.debug=") + token};
}

QStringList debug_run_script(const Shared& s, bool javafx, const QString& qualifiedClass, int port,
                             const QString& token) {
    const QString blankEcho = QStringLiteral("echo \" \" ");
    const QString kind = javafx ? QStringLiteral("javafx") : QStringLiteral("java");
    // The java of the run command: the bare name without a JDK folder, except for JavaFX.
    const QString java =
        s.dirjdk.isEmpty() && !javafx ? s.st_java : script_word(tool_path(s, s.dirjdk, s.st_java));
    QStringList words{java};
    for (const QString& option : debug_agent_options(port, token))
        words << script_word(option);
    if (javafx)
        words << QStringLiteral("--module-path") << script_word(fx_module_path(s))
              << QStringLiteral("--add-modules") << fx_modules().join(QLatin1Char(','));
    words << script_word(qualifiedClass);
    return {QStringLiteral("#!/bin/bash"),
            QString(),
            blankEcho,
            blankEcho,
            QStringLiteral("echo \"-----------------Отладка ") + kind +
                QStringLiteral(" программы---------------------------\""),
            blankEcho,
            words.join(QLatin1Char(' ')),
            blankEcho,
            QStringLiteral("echo \"---------------Конец работы ") + kind +
                QStringLiteral(" программы-----------------------\""),
            blankEcho,
            QStringLiteral("read p")};
}

// Each output line is matched on its own, with English or Russian "error". An empty fileName keeps
// every file; otherwise the name must match exactly or end with "/" plus the name. For example,
// "src/Main.java:12: error: ';' expected" with "Main.java" gives {12, "';' expected"}.
QList<CompileError> javac_errors(const QString& output, const QString& fileName) {
    QList<CompileError> errors;
    static const QRegularExpression line(QStringLiteral("^(.*):(\\d+): (error|ошибка): (.*)$"),
                                         QRegularExpression::MultilineOption);
    auto it = line.globalMatch(output);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString file = m.captured(1);
        if (!fileName.isEmpty() && file != fileName && !file.endsWith(QLatin1Char('/') + fileName))
            continue;
        errors << CompileError{m.captured(2).toInt(), m.captured(4).trimmed()};
    }
    return errors;
}
