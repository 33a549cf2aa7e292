#pragma once

#include "checker/check_rules.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// Talks to the checker helper (a Java program) over its standard input and output. The helper
// is started with the first check and kept running; it ends with the client. Only one check is
// at the helper at a time: a newer check waits for the running one and replaces any older one
// still waiting, and the answer of a check that a newer one has outdated is dropped. Nothing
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

    bool running() const { return process_ && process_->state() != QProcess::NotRunning; }
    qint64 processId() const { return process_ ? process_->processId() : 0; }
    // True once the helper could not be started or died twice in a row: no more checks.
    bool givenUp() const { return givenUp_; }

Q_SIGNALS:
    // The answer to the newest check.
    void checked(const CheckAnswer& answer);
    // The helper cannot help (one line on standard error says why as well).
    void unavailable(const QString& why);

private:
    void start();
    void sendNext();
    void onReadyRead();
    void onEnded(const QString& why);
    void stopProcess();

    QProcess* process_ = nullptr;
    QString program_;
    QStringList arguments_;
    QString folder_;
    QByteArray buffer_;
    // The check at the helper, and the newest one waiting.
    QByteArray inFlight_;
    int inFlightId_ = -1;
    QByteArray waiting_;
    int waitingId_ = -1;
    int newestId_ = -1;
    int restarts_ = 0;
    bool givenUp_ = false;
};
