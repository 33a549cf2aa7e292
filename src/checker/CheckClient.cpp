#include "checker/CheckClient.h"

#include "core/environment.h"

#include <cstdio>

namespace {

void say(const QString& line) {
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}

} // namespace

CheckClient::CheckClient(QObject* parent) : QObject(parent) {}

CheckClient::~CheckClient() {
    stopProcess();
}

void CheckClient::setCommand(const QString& program, const QStringList& arguments) {
    if (program == program_ && arguments == arguments_)
        return;
    stopProcess();
    program_ = program;
    arguments_ = arguments;
    restarts_ = 0;
    givenUp_ = false;
}

void CheckClient::stopProcess() {
    if (!process_)
        return;
    QProcess* p = process_;
    process_ = nullptr;
    p->disconnect(this);
    if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(1000);
    }
    delete p;
    buffer_.clear();
    // A check at the old helper is asked again of the next one.
    if (!inFlight_.isEmpty() && waiting_.isEmpty()) {
        waiting_ = inFlight_;
        waitingId_ = inFlightId_;
    }
    inFlight_.clear();
    inFlightId_ = -1;
}

void CheckClient::check(int id, const QString& sourceFolder, const QString& fxFolder,
                        const QString& fileName, const QByteArray& text) {
    if (givenUp_)
        return;
    newestId_ = id;
    waiting_ = check_request(id, sourceFolder, fxFolder, fileName, text);
    waitingId_ = id;
    if (!running())
        start();
    sendNext();
}

void CheckClient::start() {
    if (givenUp_)
        return;
    process_ = new QProcess(this);
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->setProcessEnvironment(child_environment());
    connect(process_, &QProcess::readyReadStandardOutput, this, &CheckClient::onReadyRead);
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            onEnded(QStringLiteral("не удалось запустить «%1»: %2")
                        .arg(program_, process_ ? process_->errorString() : QString()));
    });
    connect(process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus) {
        onEnded(QStringLiteral("программа проверки завершилась (код %1)").arg(code));
    });
    process_->setWorkingDirectory(folder_);
    process_->start(program_, arguments_);
}

void CheckClient::sendNext() {
    if (!running() || !inFlight_.isEmpty() || waiting_.isEmpty())
        return;
    if (process_->state() == QProcess::Starting) {
        // Written as soon as the helper runs.
        connect(process_, &QProcess::started, this, &CheckClient::sendNext,
                Qt::SingleShotConnection);
        return;
    }
    inFlight_ = waiting_;
    inFlightId_ = waitingId_;
    waiting_.clear();
    waitingId_ = -1;
    process_->write(inFlight_);
}

void CheckClient::onReadyRead() {
    buffer_ += process_->readAllStandardOutput();
    while (true) {
        bool broken = false;
        std::optional<CheckAnswer> answer = take_check_answer(buffer_, broken);
        if (broken) {
            say(QStringLiteral("Проверка кода: непонятный ответ программы проверки"));
            ++restarts_;
            stopProcess();
            if (restarts_ > 1) {
                givenUp_ = true;
                Q_EMIT unavailable(QStringLiteral("непонятный ответ программы проверки"));
            }
            return;
        }
        if (!answer)
            return;
        inFlight_.clear();
        inFlightId_ = -1;
        restarts_ = 0;
        if (answer->id == newestId_)
            Q_EMIT checked(*answer);
        sendNext();
    }
}

void CheckClient::onEnded(const QString& why) {
    if (!process_)
        return;
    const bool failedToStart = process_->error() == QProcess::FailedToStart;
    // Queued: the process object is still inside its own signal.
    QProcess* p = process_;
    process_ = nullptr;
    p->disconnect(this);
    p->deleteLater();
    buffer_.clear();
    if (!inFlight_.isEmpty() && waiting_.isEmpty()) {
        waiting_ = inFlight_;
        waitingId_ = inFlightId_;
    }
    inFlight_.clear();
    inFlightId_ = -1;

    if (failedToStart || restarts_ >= 1) {
        givenUp_ = true;
        waiting_.clear();
        say(QStringLiteral("Проверка кода недоступна: %1").arg(why));
        Q_EMIT unavailable(why);
        return;
    }
    // Died: started once more, and the check it was doing is asked again.
    ++restarts_;
    say(QStringLiteral("Проверка кода: %1, запускается снова").arg(why));
    if (!waiting_.isEmpty()) {
        start();
        sendNext();
    }
}
