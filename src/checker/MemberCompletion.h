#pragma once

#include "checker/member_rules.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class CheckClient;
class CheckMarks;
class MemberList;
class QAction;
class SourceEditor;
struct Shared;

// Completion that knows Java, beside the keyword list: about 0.3 s after a typed dot, the
// members of what stands before it; on Ctrl+Shift+Space, the members after a dot or else the
// names in scope at the caret. The checker helper finds them on the current text; the editor
// never waits for it, and without a helper there is simply no list. Typing narrows the list
// (ignoring case), Enter or Tab puts the entry in, Escape closes it, and a character that
// cannot be part of a name closes it and stays typed.
class MemberCompletion : public QObject {
    Q_OBJECT
public:
    MemberCompletion(const Shared& state, SourceEditor& editor, CheckMarks& marks,
                     QObject* parent = nullptr);
    ~MemberCompletion() override;

    // Asks for the list at the caret: the members after a dot, and (with `scope`) elsewhere the
    // names in scope.
    void request(bool scope);
    // Puts the selected entry in and closes the list.
    void accept();
    void close();

    bool isOpen() const;
    MemberList* list() const { return list_; }
    // The entries of the answer the list shows, and the rows shown now (indexes into them).
    const QList<MemberEntry>& entries() const { return entries_; }
    const QList<int>& rows() const { return rows_; }

    static constexpr int kDelayMs = 300;

Q_SIGNALS:
    // The list opened (or was narrowed) on the screen.
    void shown();
    // An answer came for the newest request, whether a list opened or not.
    void answered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onCharAdded(int ch);
    void onAnswer(const MemberAnswer& answer);
    void refilter();
    CheckClient* client();

    const Shared& state_;
    SourceEditor& editor_;
    CheckMarks& marks_;
    MemberList* list_ = nullptr;
    QAction* scopeAction_ = nullptr;
    QPointer<CheckClient> connected_;
    QTimer timer_;
    int requestId_ = 0;
    long requested_ = -1;
    // The text before `requested_` when it was asked for.
    QByteArray before_;
    // Where the name being completed begins while the list is open, else -1.
    long anchor_ = -1;
    QList<MemberEntry> entries_;
    QList<int> rows_;
};
