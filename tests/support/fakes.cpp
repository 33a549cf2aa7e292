#include "support/fakes.h"

#include "app/PlatformError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QByteArray RecordingLauncher::start(const Launch& launch) {
    launches.append(launch);
    if (!failWith.isEmpty())
        throw PlatformError(failWith);
    return launch.readOutput ? output : QByteArray();
}

std::optional<QString> ScriptedDialogs::answer() {
    if (answers.empty())
        return std::nullopt;
    std::optional<QString> a;
    a.swap(answers.front());
    answers.pop_front();
    return a;
}

std::optional<QString> ScriptedDialogs::openFile(const QString& filterName, const QString& pattern,
                                                 const QString& proposed) {
    questions.append({QStringLiteral("open"), filterName, pattern, QString(), proposed});
    return answer();
}

std::optional<QString> ScriptedDialogs::saveFile(const QString& filterName, const QString& pattern,
                                                 const QString& defaultSuffix,
                                                 const QString& proposed) {
    questions.append({QStringLiteral("save"), filterName, pattern, defaultSuffix, proposed});
    return answer();
}

std::optional<QString> ScriptedDialogs::chooseFolder(const QString& start) {
    questions.append({QStringLiteral("folder"), QString(), QString(), QString(), start});
    return answer();
}

TestBench::TestBench() : savedCwd(QDir::currentPath()) {
    state.setFixedNames();
    state.st_version = Shared::version();
}

TestBench::~TestBench() {
    // Commands change the working directory; put it back so tests stay independent.
    QDir::setCurrent(savedCwd);
}

void write_file(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}

QByteArray read_file(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}
