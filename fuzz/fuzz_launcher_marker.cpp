// The launcher marker of a program folder, as the desktop-entry command reads it: what it gives
// is empty or the marker's first line itself, an absolute path without control characters; and
// the desktop entry made with it still has its 13 lines, Exec among them, whatever the marker
// holds.
#include "deploy/deploy_rules.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray content = fuzz::bytes(data, size);
    const QString launcher = deploy::launcher_of_marker(content);
    if (!launcher.isEmpty()) {
        FUZZ_CHECK(launcher.startsWith(QLatin1Char('/')));
        FUZZ_CHECK(!launcher.endsWith(QLatin1Char('/')));
        for (QChar ch : launcher)
            FUZZ_CHECK(ch.category() != QChar::Other_Control);
        const QByteArray line = launcher.toUtf8();
        FUZZ_CHECK(content.startsWith(line));
        const QByteArray rest = content.mid(line.size());
        FUZZ_CHECK(rest.isEmpty() || rest.startsWith('\n') || rest.startsWith("\r\n") ||
                   rest == "\r");
    }
    const QStringList lines =
        deploy::desktop_entry_lines(QStringLiteral("/home/u/.local/share/varmo-mini"), launcher);
    FUZZ_CHECK(lines.size() == 13);
    for (const QString& l : lines)
        FUZZ_CHECK(!l.contains(QLatin1Char('\n')) && !l.contains(QLatin1Char('\r')));
    FUZZ_CHECK(lines[5].startsWith(QStringLiteral("Exec=")));
    FUZZ_CHECK(lines[4] == QStringLiteral("NoDisplay=false") &&
               lines[6].startsWith(QStringLiteral("Icon=")));
    return 0;
}
