#pragma once

// Stand-ins for the workbench's seams, for the benchmark programs: dialogs that answer nothing
// and keep what they were told, and a caption and message line in memory.
#include "core/Dialogs.h"
#include "core/Surface.h"

#include <QStringList>

#include <algorithm>
#include <vector>

class SilentDialogs : public Dialogs {
public:
    std::optional<QString> openFile(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&,
                                    const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> chooseFolder(const QString&) override { return std::nullopt; }
    std::optional<QString> openFileInFolder(const QString&, const QString&,
                                            const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> askLongText(const QString&, const QString&) override {
        return std::nullopt;
    }
    void error(const QString& text) override { errors << text; }
    void info(const QString& text) override { errors << text; }
    QStringList errors;
};

class LineSurface : public Surface {
public:
    QString caption() const override { return caption_; }
    void setCaption(const QString& text) override { caption_ = text; }
    QString message() const override { return message_; }
    void setMessage(const QString& text) override { message_ = text; }

private:
    QString caption_;
    QString message_;
};

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}
