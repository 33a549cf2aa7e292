#pragma once

#include "core/Dialogs.h"

class QWidget;

// Qt's own dialogs (not the desktop's), so Qt's Russian translations reach them.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent) : parent_(parent) {}

    std::optional<QString> openFile(const QString& filterName, const QString& pattern,
                                    const QString& proposed) override;
    std::optional<QString> saveFile(const QString& filterName, const QString& pattern,
                                    const QString& defaultSuffix, const QString& proposed) override;
    std::optional<QString> chooseFolder(const QString& start) override;
    void error(const QString& text) override;
    void info(const QString& text) override;

    std::optional<QString> openFileInFolder(const QString& filterName, const QString& pattern,
                                            const QString& folder) override;

    std::optional<QString> askText(const QString& title, const QString& label,
                                   const QString& proposed) override;
    std::optional<QString> askLongText(const QString& title, const QString& label) override;

private:
    QWidget* parent_;
};
