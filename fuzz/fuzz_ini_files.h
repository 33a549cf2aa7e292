#pragma once

// The settings files are read through the program's own file reader: the input is put in a
// file as it is, and the reader reads it from there.
#include "core/TextFiles.h"
#include "fuzz_support.h"

#include <QFile>

namespace fuzz {

inline QString put_file(const char* name, const QByteArray& bytes) {
    const QString path = scratch_folder() + QLatin1Char('/') + QLatin1String(name);
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(f.write(bytes) == bytes.size());
    return path;
}

// No value read from a line holds a line break: the reader split there.
inline bool one_line(const QString& value) {
    return !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'));
}

} // namespace fuzz
