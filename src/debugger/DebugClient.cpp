#include "debugger/DebugClient.h"

#include "core/environment.h"

namespace {
// What is kept of the helper's error output.
constexpr qsizetype kErrorTail = 4096;
// A line longer than this is no event of the helper's.
constexpr qsizetype kMaxLine = 64 * 1024 * 1024;
} // namespace

DebugClient::DebugClient(QObject* parent) : QObject(parent) {}

DebugClient::~DebugClient() {
    stop();
}

void DebugClient::start(const QString& program, const QStringList& arguments,
                        const QString& folder) {
    stop();
    buffer_.clear();
    errors_.clear();
    process_ = new QProcess(this);
    process_->setProcessEnvironment(child_environment());
    process_->setWorkingDirectory(folder);
    connect(process_, &QProcess::readyReadStandardOutput, this, &DebugClient::onReadyRead);
    connect(process_, &QProcess::readyReadStandardError, this, [this] {
        errors_ += process_->readAllStandardError();
        if (errors_.size() > kErrorTail)
            errors_ = errors_.right(kErrorTail);
    });
    connect(process_, &QProcess::errorOccurred, this, [this, program](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            Q_EMIT failed(QStringLiteral("не удалось запустить «%1»: %2")
                              .arg(program, process_->errorString()));
    });
    connect(process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus) {
        onReadyRead();
        Q_EMIT finished(code);
    });
    process_->start(program, arguments);
}

void DebugClient::send(const QByteArray& line) {
    if (running())
        process_->write(line);
}

void DebugClient::stop() {
    if (!process_)
        return;
    QProcess* p = process_;
    process_ = nullptr;
    p->disconnect(this);
    if (p->state() != QProcess::NotRunning) {
        // The helper ends the program when its input closes (it gives the program a second
        // before it kills it); the helper is killed if it lingers longer.
        p->closeWriteChannel();
        if (!p->waitForFinished(3000)) {
            p->kill();
            p->waitForFinished(1000);
        }
    }
    delete p;
}

void DebugClient::onReadyRead() {
    if (!process_)
        return;
    buffer_ += process_->readAllStandardOutput();
    qsizetype start = 0;
    while (true) {
        const qsizetype end = buffer_.indexOf('\n', start);
        if (end < 0)
            break;
        const QByteArray line = buffer_.mid(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty())
            continue;
        if (std::optional<DebugEvent> e = parse_debug_event(line))
            Q_EMIT event(*e);
        // The slot may have stopped the client.
        if (!process_)
            return;
    }
    buffer_.remove(0, start);
    if (buffer_.size() > kMaxLine)
        buffer_.clear();
}
