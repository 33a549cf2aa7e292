#pragma once

#include <QString>

// What a command may see of the main window: its caption and the message line.
class Surface {
public:
    virtual ~Surface() = default;
    virtual QString caption() const = 0;
    virtual void setCaption(const QString& text) = 0;
    // The message line (Memo1): commands show the command text they start here.
    virtual QString message() const = 0;
    virtual void setMessage(const QString& text) = 0;
};
