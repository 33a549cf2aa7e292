#include "checker/check_rules.h"

#include "core/Messages.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <QRegularExpression>

namespace {

constexpr qint32 kMaxFrame = 64 << 20;

// "java.lang.String" reads "String" to a pupil; other packages stay.
QString short_types(QString s) {
    static const QRegularExpression javaLang(QStringLiteral("\\bjava\\.lang\\.(?=[A-Z])"));
    return s.replace(javaLang, QString());
}

QString fill(const QHash<QString, QString>& table, const QString& text, const QStringList& args,
             bool& ok);

// The wording of one argument value: a nested diagnostic or a known key through the table,
// anything else as it is.
QString word(const QHash<QString, QString>& table, const QString& value) {
    if (value.startsWith(QLatin1Char('@'))) {
        QStringList parts = value.mid(1).split(QChar(0x1F));
        const QString code = parts.value(0);
        const QString english = parts.value(1);
        const QStringList inner = parts.mid(2);
        const auto it = table.constFind(code);
        if (it != table.constEnd()) {
            bool ok = true;
            const QString worded = fill(table, *it, inner, ok);
            if (ok)
                return worded;
        }
        return short_types(english);
    }
    const auto it = table.constFind(value);
    if (it != table.constEnd())
        return *it;
    return short_types(value);
}

QString fill(const QHash<QString, QString>& table, const QString& text, const QStringList& args,
             bool& ok) {
    // "{N:one|few|many}" is the form of a noun after the number that argument N is.
    static const QRegularExpression placeholder(
        QStringLiteral("\\{(\\d+)(?:\\.(\\d+))?(?::([^{}]*))?\\}"));
    QString out;
    const auto put = [&out](const QRegularExpressionMatch& m, const QString& value) {
        out += m.capturedLength(3) > 0 ? msg::plural(value, m.capturedView(3)) : value;
    };
    qsizetype last = 0;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        // A number too large to read names no argument either.
        bool read = false;
        const int n = m.captured(1).toInt(&read);
        if (!read || n >= args.size()) {
            ok = false;
            return {};
        }
        if (m.captured(2).isEmpty()) {
            put(m, word(table, args[n]));
            continue;
        }
        const QString& nested = args[n];
        const QStringList inner = nested.startsWith(QLatin1Char('@'))
                                      ? nested.mid(1).split(QChar(0x1F)).mid(2)
                                      : QStringList();
        const int k = m.captured(2).toInt(&read);
        if (!read || k >= inner.size()) {
            ok = false;
            return {};
        }
        put(m, word(table, inner[k]));
    }
    out += text.mid(last);
    return out;
}

} // namespace

void put_field(QDataStream& out, const QByteArray& bytes) {
    out << qint32(bytes.size());
    out.writeRawData(bytes.constData(), int(bytes.size()));
}

bool get_string(QDataStream& in, QString& s) {
    qint32 n = 0;
    in >> n;
    if (in.status() != QDataStream::Ok || n < 0 || n > kMaxFrame)
        return false;
    QByteArray b(n, Qt::Uninitialized);
    if (in.readRawData(b.data(), n) != n)
        return false;
    s = QString::fromUtf8(b);
    return true;
}

QByteArray check_request(int id, const QString& sourceFolder, const QString& fxFolder,
                         const QString& fileName, const QByteArray& text) {
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::BigEndian);
        out << qint8(kCheckFrame) << qint32(id);
        put_field(out, sourceFolder.toUtf8());
        put_field(out, fxFolder.toUtf8());
        put_field(out, fileName.toUtf8());
        put_field(out, text);
    }
    QByteArray frame;
    QDataStream head(&frame, QIODevice::WriteOnly);
    head.setByteOrder(QDataStream::BigEndian);
    head << qint32(body.size());
    return frame + body;
}

std::optional<HelperFrame> take_helper_frame(QByteArray& buffer, bool& broken) {
    broken = false;
    if (buffer.size() < 4)
        return std::nullopt;
    QDataStream head(buffer);
    head.setByteOrder(QDataStream::BigEndian);
    qint32 length = 0;
    head >> length;
    if (length < 1 || length > kMaxFrame) {
        broken = true;
        return std::nullopt;
    }
    if (buffer.size() < 4 + length)
        return std::nullopt;
    HelperFrame frame;
    frame.kind = buffer.at(4);
    frame.body = buffer.mid(5, length - 1);
    buffer.remove(0, 4 + length);
    if (frame.kind != kCheckFrame && frame.kind != kMemberFrame) {
        broken = true;
        return std::nullopt;
    }
    return frame;
}

std::optional<CheckAnswer> read_check_answer(const QByteArray& body) {
    const qsizetype length = body.size();
    QDataStream in(body);
    in.setByteOrder(QDataStream::BigEndian);
    CheckAnswer answer;
    qint32 id = 0, count = 0;
    in >> id >> count;
    if (in.status() != QDataStream::Ok || count < 0 || count > length)
        return std::nullopt;
    answer.id = id;
    for (qint32 i = 0; i < count; ++i) {
        CheckDiagnostic d;
        qint32 line = 0, column = 0, endColumn = 0, from = 0, to = 0, argc = 0;
        if (!get_string(in, d.kind))
            return std::nullopt;
        in >> line >> column >> endColumn >> from >> to;
        if (!get_string(in, d.code) || !get_string(in, d.message))
            return std::nullopt;
        in >> argc;
        if (in.status() != QDataStream::Ok || argc < 0 || argc > length)
            return std::nullopt;
        for (qint32 a = 0; a < argc; ++a) {
            QString arg;
            if (!get_string(in, arg))
                return std::nullopt;
            d.arguments << arg;
        }
        if (!get_string(in, d.suggestion))
            return std::nullopt;
        d.line = line;
        d.column = column;
        d.endColumn = endColumn;
        d.from = from;
        d.to = to;
        answer.diagnostics << d;
    }
    return answer;
}

std::optional<CheckAnswer> take_check_answer(QByteArray& buffer, bool& broken) {
    std::optional<HelperFrame> frame = take_helper_frame(buffer, broken);
    if (!frame)
        return std::nullopt;
    std::optional<CheckAnswer> answer;
    if (frame->kind == kCheckFrame)
        answer = read_check_answer(frame->body);
    broken = !answer;
    return answer;
}

QHash<QString, QString> parse_check_messages(const QByteArray& file) {
    QHash<QString, QString> table;
    for (QByteArray line : file.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QString key = QString::fromUtf8(line.left(eq).trimmed());
        const QString text = QString::fromUtf8(line.mid(eq + 1).trimmed());
        if (!key.isEmpty() && !text.isEmpty())
            table.insert(key, text);
    }
    return table;
}

QString check_message(const QHash<QString, QString>& table, const CheckDiagnostic& diagnostic) {
    const auto it = table.constFind(diagnostic.code);
    if (it == table.constEnd())
        return diagnostic.message;
    bool ok = true;
    QString worded = fill(table, *it, diagnostic.arguments, ok);
    if (!ok)
        return diagnostic.message;
    const auto suggestion = table.constFind(QLatin1String(kSuggestionKey));
    if (!diagnostic.suggestion.isEmpty() && suggestion != table.constEnd()) {
        const QString added = fill(table, *suggestion, {diagnostic.suggestion}, ok);
        if (ok)
            worded += QStringLiteral(". ") + added;
    }
    return worded;
}

QString checker_messages_path(const QString& programFolder) {
    return programFolder + QStringLiteral("/checker_messages.ini");
}

bool is_checkable_name(const QString& fileName) {
    return fileName.isEmpty() || fileName.endsWith(QLatin1String(".java"));
}

QStringList checker_arguments(const QString& jar, ArchiveUse use, const QString& file, int cores) {
    // The heap starts small with a fixed young generation: one check of a pupil's file allocates
    // about 15 MB and keeps a few, so an eden of 18 MB and survivor spaces that hold what a check
    // keeps mean about one quick collection a check and nothing promoted early. Left to its
    // default the young generation is a third of the maximum, and the helper touches (and keeps
    // resident) all of it; a fixed one also halves the time a large text's check takes.
    // One compiler thread (C1 only) leaves the second core of a lab machine to the check itself;
    // with more cores a second one compiles the compiler's methods while the first check runs
    // them. A fifth of the usual calls before a method is compiled brings the compiled code to
    // the first check sooner. Without the performance-data file the helper leaves nothing in
    // the temporary folder and maps a page less.
    QStringList args{QStringLiteral("-XX:+UseSerialGC"),
                     QStringLiteral("-Xshare:auto"),
                     QStringLiteral("-XX:TieredStopAtLevel=1"),
                     QStringLiteral("-XX:CICompilerCount=%1").arg(cores > 2 ? 2 : 1),
                     QStringLiteral("-XX:CompileThresholdScaling=0.2"),
                     QStringLiteral("-XX:-UsePerfData"),
                     QStringLiteral("-Xms36m"),
                     QStringLiteral("-Xmn24m"),
                     QStringLiteral("-XX:SurvivorRatio=6"),
                     QStringLiteral("-Xmx256m"),
                     QStringLiteral("-XX:ReservedCodeCacheSize=24m"),
                     QStringLiteral("-Xlog:disable"),
                     QStringLiteral("-Xlog:all=warning:stderr")};
    if (use == ArchiveUse::Read)
        args << QStringLiteral("-XX:SharedArchiveFile=") + file;
    else if (use == ArchiveUse::Train)
        args << QStringLiteral("-XX:DumpLoadedClassList=") + file;
    args << QStringLiteral("-jar") << jar;
    if (use == ArchiveUse::Train)
        args << QStringLiteral("--train");
    return args;
}

QStringList checker_dump_arguments(const QString& jar, const QString& classList,
                                   const QString& archive) {
    // The collector and the largest heap decide the archive's layout: the helper's own. The
    // class path is the jar's, as "-jar" gives it.
    return {QStringLiteral("-XX:+UseSerialGC"),
            QStringLiteral("-Xmx256m"),
            QStringLiteral("-Xlog:disable"),
            QStringLiteral("-Xlog:all=error:stderr"),
            QStringLiteral("-Xshare:dump"),
            QStringLiteral("-XX:SharedClassListFile=") + classList,
            QStringLiteral("-XX:SharedArchiveFile=") + archive,
            QStringLiteral("-cp"),
            jar};
}

QString checker_archive_key(const QByteArray& jdkRelease, const QString& jarRealPath,
                            qint64 jarSize, qint64 jarTime) {
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(jdkRelease);
    digest.addData(jarRealPath.toUtf8() + '\n' + QByteArray::number(jarSize) + ' ' +
                   QByteArray::number(jarTime));
    return QString::fromLatin1(digest.result().toHex().left(20));
}

QString checker_archive_file_name(const QString& key, qint64 archiveSize) {
    return QStringLiteral("varmo-check-%1-%2.jsa").arg(key).arg(archiveSize);
}

bool is_whole_checker_archive(const QString& key, const QString& fileName, qint64 size,
                              const QByteArray& head) {
    // The magic numbers of HotSpot's static and dynamic archives, little-endian.
    static const QByteArray staticMagic("\xa2\xab\x0b\xf0", 4);
    static const QByteArray dynamicMagic("\xa8\xab\x0b\xf0", 4);
    return size > 0 && fileName == checker_archive_file_name(key, size) &&
           (head.startsWith(staticMagic) || head.startsWith(dynamicMagic));
}

QString installed_archive_folder(const QString& jarRealPath) {
    static const QLatin1String tail("/lib/varmo-mini/varmo-check.jar");
    if (!jarRealPath.startsWith(QLatin1Char('/')) || !jarRealPath.endsWith(tail))
        return QString();
    QString prefix = jarRealPath.chopped(tail.size());
    if (prefix.endsWith(QLatin1String("/usr")))
        prefix.chop(4);
    return prefix + QStringLiteral("/var/cache/varmo-mini");
}
