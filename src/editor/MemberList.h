#pragma once

#include <QListWidget>
#include <QStringList>

// The list of members and names that opens beside the editor's caret. It never takes the
// keyboard focus: the editor keeps it, and the list's owner moves the selection and accepts an
// entry. Assistive technology reads it as a list whose entries are named by the text shown, and
// hears each change of the selected entry.
class MemberList : public QListWidget {
    Q_OBJECT
public:
    explicit MemberList(QWidget* editor);

    // Replaces the rows and selects the first.
    void setRows(const QStringList& rows);
    // Moves the selection by `rows` (negative: up), stopping at the first and last row.
    void moveSelection(int rows);
    // Shows the list below a place of the screen (`line` is the place's line, in global
    // coordinates), or above it when there is no room below.
    void showAt(const QRect& line);

    static constexpr int kRows = 12;
    static constexpr int kMinWidth = 260;
    static constexpr int kMaxWidth = 640;

Q_SIGNALS:
    // A row was double-clicked.
    void chosen(int row);

private:
    void announce(int row);
};
