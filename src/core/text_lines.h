#pragma once

#include <QByteArray>
#include <QByteArrayList>

// Text as lines: every read splits at LF, CR LF and CR, and a final line break does not make
// an extra line; every write puts LF after each line, the last one too.
QByteArrayList split_lines(const QByteArray& text);
QByteArray join_lines(const QByteArrayList& lines);
