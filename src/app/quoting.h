#pragma once

#include <QString>

// A value for a generated bash script or desktop entry: returned as it is when it holds no
// character the shell treats specially, else in POSIX single quotes (a quote inside written as
// '\''). Ordinary names, Cyrillic ones included, stay byte for byte as written.
QString shell_quote(const QString& value);
