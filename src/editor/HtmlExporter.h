#pragma once

#include <QByteArray>
#include <QString>

// The text as one HTML5 document (UTF-8), coloured by the editor's Java lexer: each style of the
// lexer is a class with the editor's colours and font style, in "Courier New" of 13 pixels on
// the page's own background. Every character is escaped where HTML needs it; bytes that are not
// UTF-8 and control characters other than tab and line feed are shown as U+FFFD.
QByteArray export_html(const QByteArray& text, const QString& title);
