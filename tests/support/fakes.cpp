/*
 * Test doubles and file helpers shared by the workbench tests. The launcher records each launch
 * and can fail or hand back set output, and the dialogs answer from a queue while logging each
 * question. The TestBench constructor points the working folder at a temporary folder, and further
 * helpers rerun one test as an unprivileged user. Each dialog method first appends a FileQuestion
 * and then takes the next scripted answer, so a test can check both what was asked and in what
 * order.
 */
#include "support/fakes.h"

#include "core/PlatformError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

// The launch is recorded, and onStart run, before any failure is thrown, so a failing launch still
// shows up in launches and startedIn. Output is returned only when the launch asks to read it.
QByteArray RecordingLauncher::start(const Launch& launch) {
    launches.append(launch);
    startedIn.append(launch.folder);
    if (onStart)
        onStart(launch);
    if (!failWith.isEmpty())
        throw PlatformError(failWith);
    return launch.readOutput ? output : QByteArray();
}

std::optional<QString> ScriptedDialogs::answer() {
    // Running out of scripted answers reads as a cancelled dialog, not an error.
    if (answers.empty())
        return std::nullopt;
    std::optional<QString> a;
    // Moves the front answer out before popping it, leaving the queue one shorter.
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
    // A folder question has no filter or suffix; its start folder goes in the proposed field.
    questions.append({QStringLiteral("folder"), QString(), QString(), QString(), start});
    return answer();
}

std::optional<QString> ScriptedDialogs::openFileInFolder(const QString& filterName,
                                                         const QString& pattern,
                                                         const QString& folder) {
    // The folder to open in is recorded in the proposed field, as the header documents.
    questions.append({QStringLiteral("open-in-folder"), filterName, pattern, QString(), folder});
    return answer();
}

TestBench::TestBench() {
    // The fixed names must be set before anything in the bench reads state.
    state.setFixedNames();
    state.st_version = Shared::version();
    // Files written under bare names land in the test's own folder.
    state.workdir.enter(dir.path());
}

void write_file(const QString& path, const QByteArray& bytes) {
    // Creates any missing parent folders first, so tests can write nested paths in one call.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // An open failure or a short write aborts the test with an exception rather than leaving a
    // partial file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}

QByteArray read_file(const QString& path) {
    QFile f(path);
    // A missing file reads as the text "<missing>", which stays distinguishable from an empty
    // file's empty result.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

QString as_unprivileged_role() {
    return qEnvironmentVariable("VARMO_AS_USER");
}

QString run_as_unprivileged(const QString& testName, const QString& role, bool* skipped) {
    *skipped = ::geteuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty();
    if (*skipped)
        return QString();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VARMO_AS_USER", role);
    env.insert("HOME", "/tmp");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Reruns this same test program with only testName selected. setpriv switches to uid and gid
    // 65534 and drops the supplementary groups.
    child.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups",
                            QCoreApplication::applicationFilePath(), "--gtest_filter=" + testName});
    // Waits at most 120000 ms, two minutes.
    if (!child.waitForFinished(120000))
        return "the unprivileged run did not end";
    const QString out = QString::fromUtf8(child.readAll());
    // Passing needs both exit code 0 and gtest's line for exactly one passed test. A filter that
    // matched nothing prints "0 tests" instead, so a mistyped name fails rather than passing
    // silently.
    if (child.exitCode() != 0 || !out.contains("[  PASSED  ] 1 test"))
        return out;
    return QString();
}

void open_folder_to_all(const QString& path) {
    // Owner read/write/enter, group and others read/enter, the equivalent of mode 0755.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::ExeOther);
}

std::optional<QString> ScriptedDialogs::askText(const QString& title, const QString& label,
                                                const QString& proposed) {
    Q_UNUSED(title);
    // The label goes in filterName; the title is not recorded.
    questions << FileQuestion{QStringLiteral("text"), label, QString(), QString(), proposed};
    return answer();
}

std::optional<QString> ScriptedDialogs::askLongText(const QString& title, const QString& label) {
    Q_UNUSED(title);
    // Kind "long text" records only the label; nothing is proposed.
    questions << FileQuestion{QStringLiteral("long text"), label, QString(), QString(), QString()};
    return answer();
}
