#pragma once

#include <QString>
#include <exception>

// A failure of the outside world (a file, a folder, a program) that ends the current command.
// Its text is Russian and is shown to the user as it stands by the standard error report.
class PlatformError : public std::exception {
public:
    explicit PlatformError(QString text) : text_(std::move(text)), utf8_(text_.toUtf8()) {}
    const QString& text() const { return text_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString text_;
    QByteArray utf8_;
};
