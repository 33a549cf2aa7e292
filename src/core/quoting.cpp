/*
 * Quotes a value for a POSIX shell. A value with no special character passes unchanged; any other
 * value is wrapped in single quotes.
 */
#include "core/quoting.h"

namespace {

bool is_special(QChar c) {
    static const QString special = QStringLiteral(" \t\n\r'\"$`\\;&|<>()*?[#~!{}");
    return special.contains(c);
}

} // namespace

QString shell_quote(const QString& value) {
    bool plain = !value.isEmpty();
    for (QChar c : value) {
        if (is_special(c)) {
            plain = false;
            break;
        }
    }
    if (plain)
        return value;
    QString quoted = value;
    // Inside single quotes nothing escapes, so each quote closes, adds an escaped quote and
    // reopens: it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// shell_quote("") gives '' because an empty value is never plain; here an empty value stays empty
// instead.
QString script_word(const QString& value) {
    return value.isEmpty() ? QString() : shell_quote(value);
}
