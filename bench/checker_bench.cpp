// The checker's figures: the first check of a 300-line source (the helper's start included),
// without the class-data archive and with one made by the helper's training run, a warm check
// of it, the helper's memory, and typing in a large file with and without the checker attached
// to the editor.
#include "checker/CheckClient.h"
#include "checker/CheckMarks.h"
#include "checker/check_rules.h"
#include "core/Shared.h"
#include "core/TextFiles.h"
#include "editor/SourceEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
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

bool wait_answer(CheckClient& client) {
    QEventLoop loop;
    bool got = false;
    QObject::connect(&client, &CheckClient::checked, &loop, [&] {
        got = true;
        loop.quit();
    });
    QObject::connect(&client, &CheckClient::unavailable, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return got;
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

    // CHECKER_JAVA_ARGS: more java arguments to try, put before the helper's own.
    const auto with_extra = [](QStringList arguments) {
        const QStringList extra =
            qEnvironmentVariable("CHECKER_JAVA_ARGS").split(' ', Qt::SkipEmptyParts);
        const qsizetype at = arguments.indexOf(QStringLiteral("-jar"));
        for (const QString& a : extra)
            arguments.insert(at, a);
        return arguments;
    };
    // Starts `client` with `arguments` and prints how long its first check took (`when` says
    // which start it stands for); false without an answer.
    const auto first_check = [&](CheckClient& client, const QStringList& arguments,
                                 const char* when) {
        client.setCommand(QStringLiteral("/bin/java"), with_extra(arguments));
        QElapsedTimer t;
        t.start();
        client.check(1, QStringLiteral("/tmp"), QString(), QStringLiteral("Main.java"), source);
        if (!wait_answer(client)) {
            out << "checker: no answer\n";
            return false;
        }
        out << "checker: first check of a 300-line source, helper start included, " << when << ": "
            << t.elapsed() << " ms\n";
        out.flush();
        return true;
    };
    {
        CheckClient cold;
        if (!first_check(cold, checker_arguments(jar),
                         "without the class-data archive (a new user's first start)"))
            return 1;
    }
    // The archive, made by the helper's training run as the program makes it after the first
    // answer; every later start reads it.
    QTemporaryDir archiveDir;
    const QString archive = archiveDir.filePath(QStringLiteral("helper.jsa"));
    {
        QProcess training;
        training.start(QStringLiteral("/bin/java"),
                       with_extra(checker_arguments(jar, ArchiveUse::Write, archive)));
        if (!training.waitForFinished(120000) || !QFile::exists(archive)) {
            out << "checker: the training run made no archive\n";
            return 1;
        }
    }
    CheckClient client;
    if (!first_check(client, checker_arguments(jar, ArchiveUse::Read, archive),
                     "with the archive (every later start)"))
        return 1;
    QElapsedTimer t;
    std::vector<qint64> warm;
    for (int i = 2; i < 32; ++i) {
        t.start();
        client.check(i, QStringLiteral("/tmp"), QString(), QStringLiteral("Main.java"), source);
        wait_answer(client);
        warm.push_back(t.elapsed());
    }
    std::sort(warm.begin(), warm.end());
    out << "checker: warm check of a 300-line source: median " << warm[warm.size() / 2]
        << " ms, slowest of the last 30 " << warm.back() << " ms\n";
    out << "checker: helper memory: resident " << status_value(client.processId(), "VmRSS:")
        << ", peak " << status_value(client.processId(), "VmHWM:") << "\n";
    out.flush();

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
