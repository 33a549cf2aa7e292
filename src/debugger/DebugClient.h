#pragma once

#include "debugger/debug_rules.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// Talks to the debugger helper (a Java program) over its standard input and output: one command
// per line to it, one JSON event per line from it. One helper per debugging run; ending the
// client ends the helper, and the helper ends the program it debugs when its input closes.
// Nothing here waits: the events arrive through the event loop.
class DebugClient : public QObject {
    Q_OBJECT
public:
    explicit DebugClient(QObject* parent = nullptr);
    ~DebugClient() override;

    // Starts the helper in `folder`; `failed` is emitted when it cannot be started.
    void start(const QString& program, const QStringList& arguments, const QString& folder);
    void send(const QByteArray& line);
    // Ends the helper at once (its input closes first, so it ends the program too).
    void stop();
    bool running() const { return process_ && process_->state() != QProcess::NotRunning; }
    qint64 processId() const { return process_ ? process_->processId() : 0; }
    // What the helper wrote on its standard error (the last part), for a message.
    QString errorText() const { return QString::fromUtf8(errors_).trimmed(); }

Q_SIGNALS:
    void event(const DebugEvent& event);
    // The helper could not be started (`why`), or ended (`why` empty).
    void failed(const QString& why);
    void finished(int exitCode);

private:
    void onReadyRead();

    QProcess* process_ = nullptr;
    QByteArray buffer_;
    QByteArray errors_;
};
