// Figures of the recovery copies of unsaved text: writing the copy of a large text (what the GUI
// thread pays for its snapshot, and what the writer thread does off it), the look for copies
// that finds one to offer, and a copy of 50 MB restored against the same text opened as a file
// (time and peak memory, each in a process of its own).
//   recovery_bench BIG.java
// (and, for bench/recovery_start.sh, recovery_bench --put FOLDER COUNT)
#include "app/FileCommands.h"
#include "bench_fakes.h"
#include "core/Handlers.h"
#include "core/Launcher.h"
#include "core/Shared.h"
#include "core/TextFiles.h"
#include "core/Workbench.h"
#include "editor/SourceEditor.h"
#include "recovery/RecoveryBar.h"
#include "recovery/RecoveryKeeper.h"
#include "recovery/recovery_rules.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

QString figure(double value) {
    return QString::number(value, 'f', 2);
}

// The peak resident memory of this process so far, in MiB.
double peak_mib() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// Answers the open dialog with one file.
class OpenDialogs : public SilentDialogs {
public:
    std::optional<QString> openFile(const QString&, const QString&, const QString&) override {
        return file;
    }
    QString file;
};

class NoLauncher : public Launcher {
public:
    QByteArray start(const Launch&) override { return {}; }
};

// An editor of its own with the open command and a keeper whose copies go into `folder`.
struct Kept {
    explicit Kept(const QString& folder)
        : keeper(
              state, editor, surface, nullptr, [](QWidget*) {}, folder) {
        files.addHandlers(handlers);
        keeper.watchCommands(handlers, {cmd::SpeedButton4Click}, {cmd::SpeedButton4Click});
    }
    Shared state;
    SourceEditor editor;
    LineSurface surface;
    OpenDialogs dialogs;
    NoLauncher launcher;
    Workbench bench{state, editor, surface, launcher, dialogs};
    RecoveryKeeper keeper;
    FileCommands files{bench, [] {}};
    HandlerMap handlers;
};

// A copy of a gone editor, written now (after its file, which so counts as unchanged since).
void put_copy(const QString& folder, const QString& path, const QByteArray& text) {
    recovery::CopyHeader h;
    h.path = path;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    h.time = QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch(), Qt::UTC);
    h.writer = {"elsewhere", "another-boot", 1, 2, "0000000000000000"};
    h.length = text.size();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    textfiles::writeBytes(folder + "/0000000000000000-1.copy", recovery::encode_copy(h, text));
    QFile::setPermissions(folder + "/0000000000000000-1.copy",
                          QFile::ReadOwner | QFile::WriteOwner);
}

// Writing the copy of the large file, 10 times with a key typed in its middle before each.
void copy_of_large_text(QTextStream& out, const QString& bigFile) {
    QTemporaryDir dir;
    Kept k(dir.filePath("recovery"));
    k.state.fullfilename = bigFile;
    k.editor.resize(1200, 900);
    k.editor.show();
    k.editor.loadBytes(textfiles::readBytes(bigFile));
    QApplication::processEvents();
    k.keeper.flush();
    const qsizetype middle = k.editor.lineStart(k.editor.lineCount() / 2);
    std::vector<double> gui, writer, keyAfter, key;
    QElapsedTimer t;
    for (int i = 0; i < 10; ++i) {
        t.start();
        k.editor.replaceRange(middle, middle, "x");
        key.push_back(ms(t));
        t.start();
        k.keeper.checkpoint();
        gui.push_back(ms(t));
        t.start();
        k.keeper.flush();
        writer.push_back(ms(t));
        // The snapshot gathers the text in one piece; the next edit in the middle pays for
        // opening it again.
        t.start();
        k.editor.replaceRange(middle, middle, "y");
        keyAfter.push_back(ms(t));
    }
    out << "copy of the " << k.editor.lineCount() << "-line text ("
        << k.editor.byteLength() / (1024 * 1024) << " MiB): GUI thread (snapshot, compare, hand "
        << "over) median " << figure(median(gui)) << " ms; writer thread (encode, write, fsync, "
        << "rename, fsync of the folder) median " << figure(median(writer)) << " ms\n";
    out << "an edit in the middle of that text: " << figure(median(key))
        << " ms, the first one after a snapshot " << figure(median(keyAfter)) << " ms (medians)\n";
    out.flush();
}

// From the look's start until the bar shows a copy, with 1 and 1,000 copies in the folder.
void look_for_copies(QTextStream& out) {
    for (const int count : {1, 1000}) {
        std::vector<double> times;
        for (int round = 0; round < 5; ++round) {
            QTemporaryDir dir;
            const QString folder = dir.filePath("recovery");
            for (int i = 0; i < count; ++i) {
                put_copy(folder, QStringLiteral("/p/A.java"), "class A {}\n");
                QFile::rename(folder + "/0000000000000000-1.copy",
                              folder + "/" + recovery::copy_name("gone", i));
            }
            Kept k(folder);
            k.keeper.flush();
            QElapsedTimer t;
            t.start();
            k.keeper.lookForCopies(true);
            while (!k.keeper.bar() || k.keeper.bar()->isHidden())
                QApplication::processEvents(QEventLoop::AllEvents, 1);
            times.push_back(ms(t));
        }
        out << "look for copies until the bar shows, " << count
            << (count == 1 ? " copy" : " copies") << " in the folder: median "
            << figure(median(times)) << " ms\n";
    }
    out.flush();
}

// One of the 50 MB figures, in this process: opening the text as a file, or restoring it from
// a copy. Prints "SECONDS PEAK-MIB".
int fifty(const QString& mode, const QString& folder) {
    const QString file = folder + "/Big50.java";
    QTextStream out(stdout);
    Kept k(folder + "/recovery");
    if (mode == QLatin1String("open")) {
        // «Открыть», with the keeper's look at the file after it.
        k.dialogs.file = file;
        QElapsedTimer t;
        t.start();
        k.handlers.value(cmd::SpeedButton4Click)();
        out << ms(t) << ' ' << peak_mib() << '\n';
        return 0;
    }
    k.keeper.flush();
    k.keeper.lookForCopies(true);
    QElapsedTimer t;
    t.start();
    while (k.keeper.offers().isEmpty() && t.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    t.start();
    k.keeper.restore();
    while (k.editor.byteLength() == 0 && t.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    if (k.editor.byteLength() == 0)
        return 1;
    const double restored = ms(t);
    // The restored text's own copy, written off the GUI thread.
    k.keeper.flush();
    out << restored << ' ' << peak_mib() << ' ' << ms(t) << '\n';
    return 0;
}

void fifty_megabytes(QTextStream& out, const char* self) {
    QTemporaryDir dir;
    QByteArray text;
    text.reserve(50 * 1024 * 1024 + 64);
    for (int n = 0; text.size() < 50 * 1024 * 1024; ++n)
        text += "    static int f" + QByteArray::number(n) + "() { return 1; } // строка\n";
    textfiles::writeBytes(dir.filePath("Big50.java"), text);
    std::vector<double> openTime, openPeak, restoreTime, restorePeak, restoreAll;
    for (int round = 0; round < 6; ++round) {
        for (const char* mode : {"open", "restore"}) {
            // Rotated: each goes first in every other round.
            const char* m = round % 2 ? (mode[0] == 'o' ? "restore" : "open") : mode;
            if (m[0] == 'r')
                put_copy(dir.filePath("recovery"), dir.filePath("Big50.java"), text);
            QProcess p;
            p.start(QString::fromLocal8Bit(self), {"--fifty", m, dir.path()});
            p.waitForFinished(600000);
            const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
            if (f.size() < 2)
                continue;
            (m[0] == 'o' ? openTime : restoreTime).push_back(f.at(0).toDouble());
            (m[0] == 'o' ? openPeak : restorePeak).push_back(f.at(1).toDouble());
            if (m[0] == 'r' && f.size() > 2)
                restoreAll.push_back(f.at(2).toDouble());
            QDir(dir.filePath("recovery")).removeRecursively();
        }
    }
    if (openTime.empty() || restoreTime.empty()) {
        out << "50 MiB: no figures\n";
        return;
    }
    out << "50 MiB text opened as a file («Открыть»): " << figure(median(openTime)) << " ms, peak "
        << figure(median(openPeak))
        << " MiB; restored from its copy (one undo step): " << figure(median(restoreTime))
        << " ms until in the editor, " << figure(median(restoreAll))
        << " ms with its new copy written, peak " << figure(median(restorePeak))
        << " MiB (medians of " << openTime.size() << ")\n";
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--fifty")
        return fifty(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && QByteArray(argv[1]) == "--put") {
        // COUNT copies of gone editors in FOLDER, for bench/recovery_start.sh.
        const QString folder = QString::fromLocal8Bit(argv[2]);
        for (int i = 0; i < std::atoi(argv[3]); ++i) {
            put_copy(folder, QStringLiteral("/p/A.java"), "class A {}\n");
            QFile::rename(folder + "/0000000000000000-1.copy",
                          folder + "/" + recovery::copy_name("gone", i));
        }
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: recovery_bench BIG.java\n");
        return 2;
    }
    QTextStream out(stdout);
    copy_of_large_text(out, QString::fromLocal8Bit(argv[1]));
    look_for_copies(out);
    fifty_megabytes(out, argv[0]);
    return 0;
}
