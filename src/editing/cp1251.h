#pragma once

#include <QByteArray>

// Reads every byte as a Windows-1251 character and gives the UTF-8 text: bytes below 0x80 stay,
// every other byte becomes its character's UTF-8 sequence (the unassigned 0x98 becomes U+0098).
// The text need not be anything in particular: already UTF-8 text is garbled, as it must be.
QByteArray cp1251_to_utf8(const QByteArray& bytes);
