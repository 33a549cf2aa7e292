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
    killProcess();
    lost();
}

void CheckClient::killProcess() {
    QProcess* p = process_;
    process_ = nullptr;
    p->disconnect(this);
    if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(1000);
    }
    delete p;
}

void CheckClient::takeBackRequests() {
    buffer_.clear();
    // A check at the old helper is asked again of the next one.
    if (!checks_.inFlight.isEmpty() && checks_.waiting.isEmpty())
        checks_.waiting = checks_.inFlight;
    checks_.inFlight.clear();
    completions_.inFlight.clear();
}

void CheckClient::lost() {
    takeBackRequests();
    // A completion is not asked again: the list it was for closes, and the next request starts
    // the helper again.
    completions_.waiting.clear();
    Q_EMIT ended();
}

void CheckClient::check(int id, const QString& sourceFolder, const QString& fxFolder,
                        const QString& fileName, const QByteArray& text) {
    if (givenUp_)
        return;
    checks_.newestId = id;
    checks_.waiting = check_request(id, sourceFolder, fxFolder, fileName, text);
    if (!running())
        start();
    sendNext();
}

void CheckClient::members(int id, const QString& sourceFolder, const QString& fxFolder,
                          const QString& fileName, const QByteArray& text, int at, bool scope) {
    if (givenUp_)
        return;
    completions_.newestId = id;
    completions_.waiting = member_request(id, sourceFolder, fxFolder, fileName, text, at, scope);
    if (running() && checks_.inFlight.size() > kLargeCheckText)
        stopLargeCheck();
    if (!running())
        start();
    sendNext();
}

void CheckClient::stopLargeCheck() {
    // A check of a large text takes seconds and leaves the helper no memory for a completion
    // beside it, and the compiler cannot be stopped halfway: the helper is ended (this is no
    // failure, and nobody is told), and the check is asked again once the completion is
    // answered.
    killProcess();
    takeBackRequests();
}

void CheckClient::start() {
    if (givenUp_)
        return;
    process_ = new QProcess(this);
    answered_ = false;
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
    if (!running())
        return;
    if (process_->state() == QProcess::Starting) {
        // Written as soon as the helper runs.
        connect(process_, &QProcess::started, this, &CheckClient::sendNext,
                Qt::SingleShotConnection);
        return;
    }
    for (Slot* slot : {&completions_, &checks_}) {
        if (!slot->inFlight.isEmpty() || slot->waiting.isEmpty())
            continue;
        // A large check waits for the completion at the helper (see stopLargeCheck).
        if (slot == &checks_ && slot->waiting.size() > kLargeCheckText &&
            !completions_.inFlight.isEmpty())
            continue;
        slot->inFlight = slot->waiting;
        slot->waiting.clear();
        process_->write(slot->inFlight);
    }
}

void CheckClient::onReadyRead() {
    buffer_ += process_->readAllStandardOutput();
    while (true) {
        bool broken = false;
        std::optional<HelperFrame> frame = take_helper_frame(buffer_, broken);
        std::optional<CheckAnswer> checkAnswer;
        std::optional<MemberAnswer> completed;
        if (frame && frame->kind == kCheckFrame)
            broken = !(checkAnswer = read_check_answer(frame->body));
        else if (frame)
            broken = !(completed = read_member_answer(frame->body));
        if (broken) {
            say(QStringLiteral("Проверка кода: непонятный ответ программы проверки"));
            ++restarts_;
            stopProcess();
            Q_EMIT died(answered_);
            if (restarts_ > 1) {
                givenUp_ = true;
                Q_EMIT unavailable(QStringLiteral("непонятный ответ программы проверки"));
            } else if (!checks_.waiting.isEmpty()) {
                // Started once more, as after a death, and the check is asked again.
                start();
                sendNext();
            }
            return;
        }
        if (!frame)
            return;
        restarts_ = 0;
        answered_ = true;
        if (checkAnswer) {
            checks_.inFlight.clear();
            if (checkAnswer->id == checks_.newestId)
                Q_EMIT checked(*checkAnswer);
        } else {
            completions_.inFlight.clear();
            if (completed->id == completions_.newestId)
                Q_EMIT membersAnswered(*completed);
        }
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
    lost();
    Q_EMIT died(answered_);

    if (failedToStart || restarts_ >= 1) {
        givenUp_ = true;
        checks_.waiting.clear();
        say(QStringLiteral("Проверка кода недоступна: %1").arg(why));
        Q_EMIT unavailable(why);
        return;
    }
    // Died: started once more, and the check it was doing is asked again.
    ++restarts_;
    say(QStringLiteral("Проверка кода: %1, запускается снова").arg(why));
    if (!checks_.waiting.isEmpty()) {
        start();
        sendNext();
    }
}
