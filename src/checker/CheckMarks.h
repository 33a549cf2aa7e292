#pragma once

#include "checker/check_rules.h"
#include "core/Handlers.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>

class CheckArchive;
class CheckClient;
struct Shared;
class SourceEditor;
class QAction;

// Marks the compiler's errors and warnings in the main editor as the pupil types: a check of
// the text about 0.7 s after typing stops or after any command changed the text (a template, a
// snippet, a replacement), at once after the commands that save, compile or open a file or change
// the java it is checked with, and once the window has first been drawn with the file it started
// with; a red wavy
// underline (warnings in a softer colour) and a red bar in the line-number margin; the message
// in Russian as a tooltip where the mouse rests on a mark, and at the caret on F4 / Shift+F4
// (next / previous mark). Nothing is started before the first check.
class CheckMarks : public QObject {
    Q_OBJECT
public:
    CheckMarks(const Shared& state, SourceEditor& editor, QObject* parent = nullptr);
    ~CheckMarks() override;

    // Makes the handlers of the commands that save or compile (`saving`) and of those that open
    // a source or may change the java (`loading`; the command table names both) ask for a check
    // when they are done. A text above kLargeText is checked only after saving or compiling.
    // The handlers of `savingSometimes` ask as `saving` do when they saved the source (the
    // save count of the shared state moved), else not at all.
    void watchCommands(HandlerMap& handlers, const QList<HandlerId>& saving,
                       const QList<HandlerId>& loading,
                       const QList<HandlerId>& savingSometimes = {});

    // Starts a check now (the timer's work).
    void checkNow();
    // Starts a check once the editor has been drawn for the first time, so that the window
    // never waits for the helper.
    void checkAfterFirstPaint();
    // Starts the helper a moment after the editor's first paint, with a check of a tiny class
    // that nobody waits for, so the first real check finds it warm. For a start with nothing
    // to check then.
    void startHelperAfterFirstPaint();
    // The helper's client, set up with the current java and ready for a request (the member
    // list asks it too); null when there is no helper to ask.
    CheckClient* helper();
    // Moves the caret to the next (or previous) mark and shows its message there, or says
    // «Ошибок нет» at the caret when the checked text has none. While the text's check is
    // still coming, it does so once the answer is there.
    void gotoMark(bool forward);

    static constexpr int kDelayMs = 700;
    // How long after the helper's first answer its class-data archive is made (when missing).
    static constexpr int kArchiveAfterMs = 30000;
    static constexpr int kRestMs = 600;
    // Checking a text this large takes the helper many seconds: it is not checked at pauses in
    // typing, at start or on opening, only when the pupil saves or compiles it.
    static constexpr qsizetype kLargeText = kLargeCheckText;

    // What tests and benchmarks look at.
    CheckClient* client() const { return client_; }
    const QList<CheckDiagnostic>& shown() const { return shown_; }
    const QStringList& messages() const { return messages_; }
    // The message of the mark at a byte position of the text, or "".
    QString messageAt(long position) const;
    // The messages of the marks on a 0-based line, one per line of the result.
    QString messagesOnLine(int line) const;
    // Shows the tooltip for a point of the text area (`position` is the text position there, or
    // -1; in the margin, the messages of the line); false when there is no mark there.
    bool showTip(qsizetype position, int x, int y);
    // Where the file of messages is read from (beside the program by default).
    void setMessagesFile(const QString& path) { messagesFile_ = path; }
    void setJarPath(const QString& path) { jarPath_ = path; }

Q_SIGNALS:
    // A result was put on the text (tests wait for it).
    void marksShown();

protected:
    // Notes that the pupil is typing, so that the change that follows starts the delay.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTextChanged();
    void onChecked(const CheckAnswer& answer);
    void clearMarks();
    void tellOnce(const QString& why);
    void loadMessages();
    // Whether a check of the text as it is now is waiting for its start or for its answer.
    bool checkComing() const;
    // gotoMark() on the marks there are.
    void gotoMarkNow(bool forward);

    const Shared& state_;
    SourceEditor& editor_;
    CheckClient* client_ = nullptr;
    CheckArchive* archive_ = nullptr;
    QTimer timer_;
    QTimer restTimer_;
    QPoint restAt_;
    int generation_ = 0;
    // The text's generation asked of the helper last, and the one its marks are of.
    int requested_ = -1;
    int checkedGeneration_ = -1;
    // F4 or Shift+F4 pressed while a check was coming.
    enum class GotoAfterCheck { Nothing, Next, Previous };
    GotoAfterCheck gotoAfterCheck_ = GotoAfterCheck::Nothing;
    // The last reason for not checking that went to standard error (said once, not per key).
    QString told_;
    bool typing_ = false;
    // What the editor's first paint sets off.
    enum class FirstPaint { Nothing, Check, StartHelper };
    FirstPaint onFirstPaint_ = FirstPaint::Nothing;
    bool archiveAsked_ = false;
    // The check that comes is asked for by a save or a compile.
    bool forced_ = false;
    bool messagesLoaded_ = false;
    QString messagesFile_;
    QString jarPath_;
    // The java and the helper jar the helper was last set up with.
    QString java_;
    QString jar_;
    QHash<QString, QString> table_;
    QList<CheckDiagnostic> shown_;
    QStringList messages_;
    QAction* next_ = nullptr;
    QAction* previous_ = nullptr;
};
