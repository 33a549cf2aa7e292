#pragma once

#include "checker/check_rules.h"
#include "checker/member_rules.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// Talks to the checker helper (a Java program) over its standard input and output. The helper
// is started with the first request and kept running; it ends with the client. Checks and
// completions each have their own slot: one of each kind is at the helper at a time (the helper
// works on them side by side, so a long check does not hold a completion back), a newer request
// waits for the running one of its kind and replaces any older one of that kind still waiting,
// and an answer that a newer request has outdated is dropped. A check of a large text is the
// exception: a completion stops it, and it is asked again after the completion's answer. Nothing
// here waits for the helper: answers arrive through the event loop.
class CheckClient : public QObject {
    Q_OBJECT
public:
    explicit CheckClient(QObject* parent = nullptr);
    ~CheckClient() override;

    // The program and arguments the helper is started with. A change ends a running helper
    // and allows one new start.
    void setCommand(const QString& program, const QStringList& arguments);
    // The folder the helper runs in, from its next start on.
    void setFolder(const QString& folder) { folder_ = folder; }

    // Asks for a check of `text`; `id` grows with every request.
    void check(int id, const QString& sourceFolder, const QString& fxFolder,
               const QString& fileName, const QByteArray& text);

    // Asks for the completions at byte `at` of `text` (see member_request).
    void members(int id, const QString& sourceFolder, const QString& fxFolder,
                 const QString& fileName, const QByteArray& text, int at, bool scope);

    bool running() const { return process_ && process_->state() != QProcess::NotRunning; }
    // A check is at the helper or waiting for it.
    bool checking() const { return !checks_.inFlight.isEmpty() || !checks_.waiting.isEmpty(); }
    qint64 processId() const { return process_ ? process_->processId() : 0; }
    // True once the helper could not be started or died twice in a row: no more checks.
    bool givenUp() const { return givenUp_; }

Q_SIGNALS:
    // The answer to the newest check.
    void checked(const CheckAnswer& answer);
    // The answer to the newest completion request.
    void membersAnswered(const MemberAnswer& answer);
    // The helper ended or was stopped; a completion it was working on is not answered.
    void ended();
    // The helper cannot help (one line on standard error says why as well).
    void unavailable(const QString& why);
    // The helper died or gave an answer that is none; `hadAnswered` when it had answered since
    // it started. Emitted before the client starts it again, so a command set now is the one
    // it starts with.
    void died(bool hadAnswered);

private:
    void start();
    void sendNext();
    void onReadyRead();
    void onEnded(const QString& why);
    void stopProcess();
    void stopLargeCheck();
    void killProcess();
    // Clears what was at the helper, keeping a check to be asked again.
    void takeBackRequests();

    QProcess* process_ = nullptr;
    QString program_;
    QStringList arguments_;
    QString folder_;

    void lost();

    // The request of one kind at the helper, and the newest one waiting.
    struct Slot {
        QByteArray inFlight;
        QByteArray waiting;
        int newestId = -1;
    };

    QByteArray buffer_;
    Slot checks_;
    Slot completions_;
    int restarts_ = 0;
    bool givenUp_ = false;
    // The running helper has answered since it started.
    bool answered_ = false;
};
