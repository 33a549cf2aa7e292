#pragma once

#include <QString>

// A value for a generated bash script or desktop entry: returned as it is when it holds no
// character the shell treats specially, else in POSIX single quotes (a quote inside written as
// '\''). Ordinary names, Cyrillic ones included, stay byte for byte as written.
QString shell_quote(const QString& value);

// A word for a generated script: an empty value stays empty (never ''), anything else as
// shell_quote() gives it. Composed words (a tool path, a module path) go in whole.
QString script_word(const QString& value);
