#include "checker/runtime_errors.h"

#include "core/Messages.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringView>

namespace {

const QLatin1String kRuleKey("runtime.");
const QLatin1String kArrow(" => ");
// A longer message is cut: no explanation needs more, and a pasted log may be megabytes.
constexpr qsizetype kMaxMessage = 4096;

struct Thrown {
    QString exceptionClass;
    QString message;
    struct Frame {
        QString file;
        int line = 0;
        // A frame of the pupil's own code, not of the JDK's or JavaFX's classes.
        bool own = false;
    };
    QList<Frame> frames;
};

// A class name as the JVM prints it: a dotted name whose last part starts with a capital.
bool is_class_name(QStringView s) {
    if (s.isEmpty() || s.size() > 512)
        return false;
    qsizetype lastPart = 0;
    bool partStart = true;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('.')) {
            if (partStart)
                return false;
            partStart = true;
            lastPart = i + 1;
            continue;
        }
        const bool letter = c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$');
        if (partStart ? !letter : !(letter || c.isDigit()))
            return false;
        partStart = false;
    }
    return !partStart && s.at(lastPart).isUpper();
}

bool is_name_char(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
           c == QLatin1Char('.');
}

// A name that only a throwable has: a class name ending in Exception, Error or Throwable, and not
// one of these words alone ("Error: Could not find or load main class" is the launcher's).
bool is_throwable_name(QStringView name) {
    if (!is_class_name(name))
        return false;
    const bool throwableName = name.endsWith(QLatin1String("Exception")) ||
                               name.endsWith(QLatin1String("Error")) ||
                               name.endsWith(QLatin1String("Throwable"));
    return throwableName && name != QLatin1String("Error") && name != QLatin1String("Exception") &&
           name != QLatin1String("Throwable");
}

// "<class>" or "<class>: <message>" at the start of `rest`.
bool read_header(QStringView rest, Thrown& out) {
    const qsizetype colon = rest.indexOf(QLatin1String(": "));
    QStringView name = colon < 0 ? rest.trimmed() : rest.left(colon);
    if (colon < 0 && rest.endsWith(QLatin1Char(':')))
        name = rest.chopped(1);
    if (!is_class_name(name))
        return false;
    out.exceptionClass = name.toString();
    out.message = colon < 0 ? QString() : rest.mid(colon + 2).left(kMaxMessage).toString();
    return true;
}

// A throwable's name followed by ": " or the end of the line, anywhere in `line` after any text
// (a prompt that the program printed without a line break, a shell's prompt): the leftmost one.
// The name must be a throwable's: a line of prose does not start a trace.
bool find_bare_header(QStringView line, Thrown& out) {
    qsizetype from = 0;
    while (from <= line.size()) {
        qsizetype end = line.indexOf(QLatin1String(": "), from);
        const bool atEnd = end < 0;
        if (atEnd) {
            end = line.size();
            if (line.endsWith(QLatin1Char(':')))
                --end;
        }
        qsizetype start = end;
        while (start > 0 && is_name_char(line.at(start - 1)))
            --start;
        if (is_throwable_name(line.mid(start, end - start)))
            return read_header(line.mid(start), out);
        if (atEnd)
            return false;
        from = end + 1;
    }
    return false;
}

// The JDK's and JavaFX's own classes, by their module or package; everything else is the
// pupil's code (or a library the pupil brought, which is as good a place to look).
bool is_platform_method(QStringView method) {
    static const QLatin1String platform[] = {
        QLatin1String("java."), QLatin1String("javax."), QLatin1String("javafx."),
        QLatin1String("jdk."),  QLatin1String("sun."),   QLatin1String("com.sun."),
    };
    // "loader/module@version/pkg.Class.method": the module's name comes before the last "/".
    const qsizetype slash = method.lastIndexOf(QLatin1Char('/'));
    QStringView module;
    if (slash > 0) {
        module = method.left(slash);
        module = module.mid(module.lastIndexOf(QLatin1Char('/')) + 1);
    }
    const QStringView qualified = method.mid(slash + 1);
    for (const QLatin1String& prefix : platform)
        if (module.startsWith(prefix) || qualified.startsWith(prefix))
            return true;
    return false;
}

// "at pkg.Main.main(Main.java:7)": the file and the line.
bool read_frame(QStringView line, Thrown::Frame& frame) {
    if (!line.startsWith(QLatin1String("at ")) || !line.endsWith(QLatin1Char(')')))
        return false;
    const qsizetype open = line.lastIndexOf(QLatin1Char('('));
    if (open < 0)
        return false;
    const QStringView place = line.mid(open + 1, line.size() - open - 2);
    const qsizetype colon = place.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    bool ok = false;
    const int number = place.mid(colon + 1).toInt(&ok);
    if (!ok || number <= 0)
        return false;
    frame.file = place.left(colon).toString();
    frame.line = number;
    frame.own = !is_platform_method(line.mid(3, open - 3).trimmed());
    return true;
}

// A line ends at LF, CR, or the Unicode line and paragraph separators that a text box may give.
bool is_line_end(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator || c == QChar(0x85);
}

// A trace whose lines were joined into one (a one-line field, a chat, a form) gets them back:
// a line break before each frame, "Caused by:" and "... N more" that follow blanks.
QString unjoined(const QString& trace) {
    static const QRegularExpression joint(
        QStringLiteral("[ \\t]+(?=at [^\\s()]+\\([^()\\n]*\\)|Caused by: |\\.\\.\\. \\d+ more)"));
    QString out = trace;
    return out.replace(joint, QStringLiteral("\n"));
}

QList<Thrown> read_trace(const QString& text) {
    const QString trace = unjoined(text);
    QList<Thrown> chain;
    bool inSuppressed = false;
    bool messageGoesOn = false;
    qsizetype start = 0;
    while (start <= trace.size()) {
        qsizetype end = start;
        while (end < trace.size() && !is_line_end(trace.at(end)))
            ++end;
        const QStringView raw = QStringView(trace).mid(start, end - start);
        start = end + 1;
        if (end < trace.size() && trace.at(end) == QLatin1Char('\r') && start < trace.size() &&
            trace.at(start) == QLatin1Char('\n'))
            ++start;
        const QStringView line = raw.trimmed();
        if (line.isEmpty()) {
            messageGoesOn = false;
            continue;
        }

        Thrown::Frame frame;
        if (read_frame(line, frame)) {
            messageGoesOn = false;
            if (!chain.isEmpty() && !inSuppressed)
                chain.last().frames << frame;
            continue;
        }
        // "Exception in thread "main" <header>" and "Caused by: <header>" may stand after any
        // text: the program's prompt printed by print() is on the same line.
        const QLatin1String inThread("Exception in thread \"");
        const QLatin1String causedBy("Caused by: ");
        const qsizetype threadAt = line.indexOf(inThread);
        const qsizetype causeAt = line.indexOf(causedBy);
        Thrown thrown, cause;
        bool isThread = false;
        if (threadAt >= 0) {
            const qsizetype quote = line.indexOf(QLatin1String("\" "), threadAt + inThread.size());
            isThread = quote > 0 && read_header(line.mid(quote + 2), thrown);
        }
        const bool isCause =
            causeAt >= 0 && read_header(line.mid(causeAt + causedBy.size()), cause);
        if (isThread && (!isCause || threadAt < causeAt)) {
            // A new trace starts: an earlier one in the same text is done with.
            chain = {thrown};
            inSuppressed = false;
            messageGoesOn = true;
            continue;
        }
        if (isCause) {
            chain << cause;
            inSuppressed = false;
            messageGoesOn = true;
            continue;
        }
        if (line.startsWith(QLatin1String("Suppressed: "))) {
            inSuppressed = true;
            messageGoesOn = false;
            continue;
        }
        if (chain.isEmpty() && find_bare_header(line, thrown)) {
            chain << thrown;
            messageGoesOn = true;
            continue;
        }
        // A message of several lines goes on until the first frame.
        if (messageGoesOn && !chain.isEmpty() && chain.last().frames.isEmpty() &&
            chain.last().message.size() < kMaxMessage)
            chain.last().message += QLatin1Char('\n') + raw.left(kMaxMessage).toString();
    }
    return chain;
}

// The pattern as a regular expression with a named group per part; invalid when a part's name
// is used twice or is no plain word.
QRegularExpression pattern_expression(const QString& pattern) {
    static const QRegularExpression part(QStringLiteral("\\{(\\w+)\\}"));
    QString expression = QStringLiteral("\\A");
    qsizetype at = 0;
    for (auto it = part.globalMatch(pattern); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        expression += QRegularExpression::escape(pattern.mid(at, m.capturedStart() - at));
        expression += QStringLiteral("(?<") + m.captured(1) + QStringLiteral(">.*?)");
        at = m.capturedEnd();
    }
    expression += QRegularExpression::escape(pattern.mid(at)) + QStringLiteral("\\z");
    return QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption);
}

// The text with its parts filled in; false when it names a part that has no value.
// "{length:элемент|элемента|элементов}" is the form of the noun that goes after the number
// {length}.
bool fill(const QString& text, const QHash<QString, QString>& values, QString& out) {
    static const QRegularExpression part(QStringLiteral("\\{(\\w+)(?::([^{}]*))?\\}"));
    out.clear();
    qsizetype at = 0;
    for (auto it = part.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto value = values.constFind(m.captured(1));
        if (value == values.constEnd())
            return false;
        out += text.mid(at, m.capturedStart() - at);
        out += m.capturedLength(2) > 0 ? msg::plural(*value, m.capturedView(2)) : *value;
        at = m.capturedEnd();
    }
    out += text.mid(at);
    return true;
}

QString simple_name(const QString& qualified) {
    return qualified.mid(qualified.lastIndexOf(QLatin1Char('.')) + 1);
}

QString explain(const Thrown& thrown, const QList<RuntimeRule>& rules) {
    for (const RuntimeRule& rule : rules) {
        if (rule.exceptionClass != thrown.exceptionClass)
            continue;
        QHash<QString, QString> values{
            {QStringLiteral("message"), thrown.message},
            {QStringLiteral("class"), simple_name(thrown.exceptionClass)}};
        if (rule.pattern.isEmpty()) {
            if (!thrown.message.isEmpty())
                continue;
        } else if (rule.pattern != QLatin1String("*")) {
            const QRegularExpression expression = pattern_expression(rule.pattern);
            if (!expression.isValid())
                continue;
            const QRegularExpressionMatch m = expression.match(thrown.message);
            if (!m.hasMatch())
                continue;
            for (const QString& name : expression.namedCaptureGroups())
                if (!name.isEmpty())
                    values.insert(name, m.captured(name));
        }
        // A text that comes out empty (only an empty {message}) explains nothing.
        QString text;
        if (fill(rule.text, values, text) && !text.trimmed().isEmpty())
            return text;
    }
    const QString head =
        QStringLiteral("Программа остановилась из-за исключения %1").arg(thrown.exceptionClass);
    return thrown.message.isEmpty() ? head + QLatin1Char('.')
                                    : head + QStringLiteral(": ") + thrown.message;
}

// Where a program stopped in a file other than the open one, and the open file's line that led
// there (0: none).
QString elsewhere_text(const Thrown::Frame& top, int openFileLine) {
    QString text = QStringLiteral("Ошибка произошла в другом файле: %1, строка %2.")
                       .arg(top.file)
                       .arg(top.line);
    if (openFileLine > 0)
        text += QStringLiteral(" В этом файле к ней привела строка %1.").arg(openFileLine);
    return text;
}

} // namespace

QList<RuntimeRule> parse_runtime_rules(const QByteArray& file) {
    QList<RuntimeRule> rules;
    for (QByteArray line : file.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.startsWith(kRuleKey))
            continue;
        const qsizetype eq = text.indexOf(QLatin1Char('='));
        const qsizetype arrow = text.indexOf(kArrow, eq + 1);
        if (eq <= kRuleKey.size() || arrow < 0)
            continue;
        RuntimeRule rule{text.mid(kRuleKey.size(), eq - kRuleKey.size()).trimmed(),
                         text.mid(eq + 1, arrow - eq - 1).trimmed(),
                         text.mid(arrow + kArrow.size()).trimmed()};
        if (!rule.exceptionClass.isEmpty() && !rule.text.isEmpty())
            rules << rule;
    }
    return rules;
}

RuntimeExplanation explain_runtime_error(const QString& trace, const QString& fileName,
                                         const QList<RuntimeRule>& rules) {
    RuntimeExplanation result;
    const QList<Thrown> chain = read_trace(trace);
    if (chain.isEmpty()) {
        result.text = not_a_trace_text();
        return result;
    }
    const Thrown& root = chain.last();
    result.recognised = true;
    result.exceptionClass = root.exceptionClass;
    result.message = root.message;
    result.text = explain(root, rules);

    // The place it stopped: the top frame of the pupil's code, the root cause's frames first,
    // then those of the exceptions around it (a cause's frames end with "... N more").
    const Thrown::Frame* top = nullptr;
    const Thrown::Frame* inOpenFile = nullptr;
    for (qsizetype i = chain.size() - 1; i >= 0; --i)
        for (const Thrown::Frame& frame : chain.at(i).frames) {
            if (!frame.own)
                continue;
            if (!top)
                top = &frame;
            if (!inOpenFile && !fileName.isEmpty() && frame.file == fileName)
                inOpenFile = &frame;
        }
    if (top && top->file == fileName) {
        result.line = top->line;
    } else if (top) {
        result.otherFile = top->file;
        result.otherLine = top->line;
        result.text = elsewhere_text(*top, inOpenFile ? inOpenFile->line : 0) + QLatin1Char('\n') +
                      result.text;
    }
    return result;
}

QString not_a_trace_text() {
    return QStringLiteral("Это не похоже на сообщение об ошибке Java");
}
