#pragma once

#include <QString>
#include <ostream>

// Readable failure messages for Qt text in the command tests.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
