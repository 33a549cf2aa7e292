// The checker's figures, each beside javac's cold compile of the same 300-line source (a new
// javac process, medians of rotated rounds in one run): the first check and the first member
// list of a new user (the helper's start included) with the class-data archive the install
// makes, the first check without any archive and with the user's own (the training's), and a
// warm check; then the helper's memory and typing in a large file with and without the checker.
//   checker_bench HELPER.jar BIG.java      (CHECKER_ROUNDS rounds, 3 by default;
//                                          CHECKER_JAVA_ARGS more java arguments to try)
#include "checker/CheckArchive.h"
#include "checker/CheckClient.h"
#include "checker/CheckMarks.h"
#include "checker/check_rules.h"
#include "core/Shared.h"
#include "core/TextFiles.h"
#include "editor/SourceEditor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utime.h>
#include <vector>

namespace {

QByteArray source_of_300_lines() {
    QByteArray s = "import java.util.ArrayList;\nimport java.util.List;\n\npublic class Main {\n";
    int n = 0;
    while (s.count('\n') < 294) {
        s += "    static int f" + QByteArray::number(n) + "(int x) {\n";
        s += "        List<Integer> list = new ArrayList<>();\n";
        s += "        for (int i = 0; i < x; i++) list.add(i * " + QByteArray::number(n) + ");\n";
        s += "        return list.size() + String.valueOf(x).length();\n    }\n";
        ++n;
    }
    s += "    public static void main(String[] args) {\n        System.out.println(f0(3));\n"
         "        int y = \"oops\";\n    }\n}\n";
    return s;
}

// The same source with a member list asked for after "System.out." in main.
QByteArray members_source() {
    QByteArray s = source_of_300_lines();
    s.replace("System.out.println(f0(3));\n        int y = \"oops\";", "System.out.");
    return s;
}

bool wait_answer(CheckClient& client, bool members = false) {
    QEventLoop loop;
    bool got = false;
    const auto done = [&] {
        got = true;
        loop.quit();
    };
    if (members)
        QObject::connect(&client, &CheckClient::membersAnswered, &loop, done);
    else
        QObject::connect(&client, &CheckClient::checked, &loop, done);
    QObject::connect(&client, &CheckClient::unavailable, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return got;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

QString rounds_text(const std::vector<double>& v) {
    QStringList out;
    for (double x : v)
        out << QString::number(qRound64(x));
    return out.join(' ');
}

// Copies a file with its time, as an install keeps it.
bool copy_keeping_time(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (!QFile::copy(from, to))
        return false;
    const QFileInfo source(from);
    utimbuf times{source.lastRead().toSecsSinceEpoch(), source.lastModified().toSecsSinceEpoch()};
    return ::utime(QFile::encodeName(to).constData(), &times) == 0;
}

QString status_value(qint64 pid, const char* key) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return QString::fromLatin1(line.mid(qsizetype(strlen(key)) + 1).simplified());
    return QStringLiteral("?");
}

// Types `keys` characters in bursts of 10 with a pause of 0.8 s after each burst (so checks run
// while typing goes on); returns the slowest and the median time a key took to be handled.
std::pair<double, double> type_into(SourceEditor& editor, int keys) {
    std::vector<double> times;
    QElapsedTimer t;
    for (int k = 0; k < keys; ++k) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        t.start();
        QApplication::sendEvent(&editor, &press);
        QApplication::sendEvent(&editor, &release);
        QApplication::processEvents();
        editor.viewport()->repaint();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        if (k % 10 == 9) {
            QElapsedTimer pause;
            pause.start();
            while (pause.elapsed() < 800)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    std::sort(times.begin(), times.end());
    return {times.back(), times[times.size() / 2]};
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: checker_bench HELPER.jar BIG.java\n");
        return 2;
    }
    QTextStream out(stdout);
    const QString jar = QString::fromLocal8Bit(argv[1]);
    const QByteArray source = source_of_300_lines();
    const QByteArray membersText = members_source();
    const int membersAt = int(membersText.indexOf("System.out.") + 11);
    const int roundCount = qEnvironmentVariableIsSet("CHECKER_ROUNDS")
                               ? std::max(1, qEnvironmentVariableIntValue("CHECKER_ROUNDS"))
                               : 3;

    // CHECKER_JAVA_ARGS: more java arguments to try, put before the helper's own.
    const auto with_extra = [](QStringList arguments) {
        const QStringList extra =
            qEnvironmentVariable("CHECKER_JAVA_ARGS").split(' ', Qt::SkipEmptyParts);
        const qsizetype at = arguments.indexOf(QStringLiteral("-jar"));
        for (const QString& a : extra)
            arguments.insert(at, a);
        return arguments;
    };

    // The install: the helper where the package puts it in a scratch root, and the archive its
    // maintainer script makes for this machine's JDK in that root's /var/cache/varmo-mini. A new
    // user has an empty cache of their own.
    QTemporaryDir root;
    const QString installed = root.filePath(QStringLiteral("usr/lib/varmo-mini/varmo-check.jar"));
    const QString installCache = root.filePath(QStringLiteral("var/cache/varmo-mini"));
    QDir().mkpath(installCache);
    if (!copy_keeping_time(jar, installed)) {
        out << "checker: cannot copy " << jar << "\n";
        return 1;
    }
    {
        QProcess maker;
        maker.start(QStringLiteral("sh"),
                    {QStringLiteral(VARMO_SOURCE_DIR "/tools/checker/make-check-archive"),
                     QStringLiteral("/bin/java"), installed, installCache});
        if (!maker.waitForFinished(180000) || maker.exitCode() != 0) {
            out << "checker: the install's archive could not be made\n";
            return 1;
        }
    }
    QTemporaryDir userCache;
    qputenv("XDG_CACHE_HOME", userCache.path().toUtf8());
    QStringList newUser;
    {
        CheckArchive archive;
        newUser = archive.arguments(QStringLiteral("/bin/java"), installed);
        if (!archive.archiveInUse().startsWith(installCache)) {
            out << "checker: the install's archive is not found\n";
            return 1;
        }
    }
    // The user's own archive, made by the training run the program starts after the first
    // answer when no archive fits (a program folder moved from where it was built).
    QTemporaryDir moved;
    const QString movedJar = moved.filePath(QStringLiteral("varmo-check.jar"));
    copy_keeping_time(jar, movedJar);
    QStringList ownArchive;
    {
        CheckArchive archive;
        archive.arguments(QStringLiteral("/bin/java"), movedJar);
        QEventLoop loop;
        QObject::connect(&archive, &CheckArchive::trained, &loop, &QEventLoop::quit);
        archive.makeIfMissing();
        QTimer::singleShot(180000, &loop, &QEventLoop::quit);
        loop.exec();
        CheckArchive next;
        ownArchive = next.arguments(QStringLiteral("/bin/java"), movedJar);
        if (next.archiveInUse().isEmpty()) {
            out << "checker: the training run made no archive\n";
            return 1;
        }
    }

    // The source in a lesson folder of its own, for javac and as the helper's class path.
    QTemporaryDir lesson;
    {
        QFile f(lesson.filePath(QStringLiteral("Main.java")));
        f.open(QIODevice::WriteOnly);
        f.write(source);
    }
    const QString folder = lesson.path();
    const auto javac = [&]() -> double {
        QDir(lesson.filePath(QStringLiteral("out"))).removeRecursively();
        QProcess p;
        p.setWorkingDirectory(folder);
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral("/bin/javac"),
                {QStringLiteral("-d"), QStringLiteral("out"), QStringLiteral("Main.java")});
        p.waitForFinished(120000);
        return double(t.nsecsElapsed()) / 1e6;
    };
    // A new helper's first answer, its start included: a check or a member list; -1 without.
    const auto first = [&](const QStringList& arguments, bool members) -> double {
        CheckClient client;
        client.setCommand(QStringLiteral("/bin/java"), with_extra(arguments));
        QElapsedTimer t;
        t.start();
        if (members)
            client.members(1, folder, QString(), QStringLiteral("Main.java"), membersText,
                           membersAt, false);
        else
            client.check(1, folder, QString(), QStringLiteral("Main.java"), source);
        return wait_answer(client, members) ? double(t.nsecsElapsed()) / 1e6 : -1;
    };
    struct Measure {
        const char* what;
        std::function<double()> run;
        std::vector<double> times;
    };
    std::vector<Measure> measures = {
        {"javac's cold compile of the same source (a new javac process)", javac, {}},
        {"first check, helper start included, a new user with the archive made at install",
         [&] { return first(newUser, false); },
         {}},
        {"first member list, helper start included, a new user with the archive made at install",
         [&] { return first(newUser, true); },
         {}},
        {"first check, helper start included, without any archive (none made at install)",
         [&] {
             return first(
                 checker_arguments(installed, ArchiveUse::None, {}, QThread::idealThreadCount()),
                 false);
         },
         {}},
        {"first check, helper start included, with the user's own archive (the training's)",
         [&] { return first(ownArchive, false); },
         {}},
    };
    for (int r = 0; r < roundCount; ++r)
        for (size_t i = 0; i < measures.size(); ++i) {
            Measure& m = measures[(i + size_t(r)) % measures.size()];
            const double ms = m.run();
            if (ms < 0) {
                out << "checker: no answer (" << m.what << ")\n";
                return 1;
            }
            m.times.push_back(ms);
        }
    const double javacMs = median(measures[0].times);
    out << "checker: " << measures[0].what << ": median " << qRound64(javacMs) << " ms (rounds "
        << rounds_text(measures[0].times) << ")\n";
    for (size_t i = 1; i < measures.size(); ++i) {
        const double ms = median(measures[i].times);
        out << "checker: " << measures[i].what << ": median " << qRound64(ms)
            << " ms = " << QString::number(ms / javacMs, 'f', 3) << " x javac (rounds "
            << rounds_text(measures[i].times) << ")\n";
    }
    out.flush();

    CheckClient client;
    client.setCommand(QStringLiteral("/bin/java"), with_extra(newUser));
    client.check(1, folder, QString(), QStringLiteral("Main.java"), source);
    if (!wait_answer(client)) {
        out << "checker: no answer\n";
        return 1;
    }
    QElapsedTimer t;
    std::vector<double> warm;
    for (int i = 2; i < 32; ++i) {
        t.start();
        client.check(i, folder, QString(), QStringLiteral("Main.java"), source);
        wait_answer(client);
        warm.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const double warmMs = median(warm);
    out << "checker: warm check of a 300-line source: median " << QString::number(warmMs, 'f', 1)
        << " ms = " << QString::number(warmMs / javacMs, 'f', 3)
        << " x javac, slowest of the last 30 "
        << qRound64(*std::max_element(warm.begin(), warm.end())) << " ms\n";
    out << "checker: helper memory: resident " << status_value(client.processId(), "VmRSS:")
        << ", peak " << status_value(client.processId(), "VmHWM:") << "\n";
    out.flush();
    qunsetenv("XDG_CACHE_HOME");

    for (bool withChecker : {false, true}) {
        Shared state;
        state.setFixedNames();
        state.fullfilename = QString::fromLocal8Bit(argv[2]);
        SourceEditor editor;
        editor.resize(1200, 900);
        editor.show();
        editor.loadBytes(textfiles::readBytes(state.fullfilename));
        editor.SendScintilla(QsciScintillaBase::SCI_GOTOLINE, 50000);
        QApplication::processEvents();
        CheckMarks* marks = nullptr;
        if (withChecker) {
            marks = new CheckMarks(state, editor);
            marks->setJarPath(jar);
            marks->setMessagesFile(folder_of(jar) + QStringLiteral("/checker_messages.ini"));
        }
        const auto [slowest, median] = type_into(editor, 60);
        out << "typing in the " << editor.lineCount() << "-line file "
            << (withChecker ? "with" : "without") << " the checker: median "
            << QString::number(median, 'f', 2) << " ms a key, slowest "
            << QString::number(slowest, 'f', 2) << " ms\n";
        out.flush();
        delete marks;
    }
    return 0;
}
