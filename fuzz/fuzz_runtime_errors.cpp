// The runtime explanations: the rules out of the messages file and a pasted stack trace, any
// bytes. The input is the file, then after a NUL byte the trace.
//  - Every rule has a trimmed class without "=" and a trimmed text, and the rules written back
//    as "runtime.<class>=<pattern> => <text>" lines read again to the same rules.
//  - A text that is no trace gets the fixed answer and no line; a trace always gets a text.
//  - A line found is one that a frame "(Main.java:<line>)" of the trace really names; a place in
//    another file comes instead of a line, and the text names it.
#include "checker/runtime_errors.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    const qsizetype nul = input.indexOf('\0');
    const QByteArray file = nul < 0 ? input : input.left(nul);
    const QList<RuntimeRule> rules = parse_runtime_rules(file);

    QByteArray written;
    for (const RuntimeRule& rule : rules) {
        FUZZ_CHECK(!rule.exceptionClass.isEmpty() && !rule.text.isEmpty());
        FUZZ_CHECK(!rule.exceptionClass.contains(QLatin1Char('=')));
        FUZZ_CHECK(rule.exceptionClass.trimmed() == rule.exceptionClass);
        FUZZ_CHECK(rule.pattern.trimmed() == rule.pattern && rule.text.trimmed() == rule.text);
        written += "runtime." + rule.exceptionClass.toUtf8() + '=' + rule.pattern.toUtf8() +
                   " => " + rule.text.toUtf8() + '\n';
    }
    const QList<RuntimeRule> again = parse_runtime_rules(written);
    FUZZ_CHECK(again.size() == rules.size());
    for (qsizetype i = 0; i < rules.size(); ++i) {
        FUZZ_CHECK(again[i].exceptionClass == rules[i].exceptionClass);
        FUZZ_CHECK(again[i].pattern == rules[i].pattern && again[i].text == rules[i].text);
    }

    const QString trace = QString::fromUtf8(nul < 0 ? QByteArray() : input.mid(nul + 1));
    const QString fileName = QStringLiteral("Main.java");
    const RuntimeExplanation e = explain_runtime_error(trace, fileName, rules);
    if (!e.recognised) {
        FUZZ_CHECK(e.text == not_a_trace_text() && e.line == 0);
        return 0;
    }
    FUZZ_CHECK(!e.text.isEmpty() && !e.exceptionClass.isEmpty());
    FUZZ_CHECK(e.line >= 0);
    FUZZ_CHECK(e.otherFile.isEmpty() == (e.otherLine == 0));
    if (!e.otherFile.isEmpty())
        FUZZ_CHECK(e.line == 0 && e.otherFile != fileName && e.otherLine > 0 &&
                   e.text.contains(e.otherFile));
    if (e.line > 0) {
        // Some frame "(Main.java:N)" reads as that line.
        const QString place = QLatin1Char('(') + fileName + QLatin1Char(':');
        bool named = false;
        for (qsizetype at = trace.indexOf(place); at >= 0 && !named;
             at = trace.indexOf(place, at + 1)) {
            const qsizetype from = at + place.size();
            const qsizetype close = trace.indexOf(QLatin1Char(')'), from);
            named = close > 0 && QStringView(trace).mid(from, close - from).toInt() == e.line;
        }
        FUZZ_CHECK(named);
    }
    return 0;
}
