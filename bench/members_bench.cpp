// The member list's figures: the time from asking for the members after a dot (when the pause
// after the dot ends) to the list shown, on a 300-line source with the helper warm and on a
// 100,000-line file; and typing in the large file with the member list attached.
#include "core/TextFiles.h"
#include "checker/CheckClient.h"
#include "checker/CheckMarks.h"
#include "checker/MemberCompletion.h"
#include "core/Shared.h"
#include "editor/SourceEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Starts with a four-line header and adds five-line methods until the text holds at least 294
// newlines, which is exactly 294 after 58 methods (4 + 58 × 5). The four-line tail then brings it
// to 298 lines and ends with "System.out." inside main, the dot the benchmark asks about.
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
    s += "    public static void main(String[] args) {\n        System.out.\n    }\n}\n";
    return s;
}

// Asks for the members at `position` (just after a dot) and waits for the list; the time in ms,
// or -1 when no list came.
double time_list(SourceEditor& editor, MemberCompletion& completion, long position) {
    // Any list still open from the previous round is closed first, so each round waits for a list
    // requested by this round.
    completion.close();
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(position));
    // The nested loop ends on the first of three events: the list shown, which sets shown; an
    // answer that brings no list, which leaves shown false so the result is -1; or the two-minute
    // timer.
    QEventLoop loop;
    bool shown = false;
    auto c1 = QObject::connect(&completion, &MemberCompletion::shown, &loop, [&] {
        shown = true;
        loop.quit();
    });
    auto c2 = QObject::connect(&completion, &MemberCompletion::answered, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    completion.request(false);
    loop.exec();
    // Taken from nanoseconds, so the figure keeps fractions of a millisecond.
    const double ms = double(t.nsecsElapsed()) / 1e6;
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    return shown ? ms : -1;
}

// Types the keys of "s.le" over and over and returns the slowest and the median time a key took.
// Each time covers the press, the release, the events they cause and a forced repaint. With 40
// keys there are 40 times, and the median is the upper middle one, times[20].
std::pair<double, double> type_into(SourceEditor& editor, int keys) {
    std::vector<double> times;
    QElapsedTimer t;
    const char text[] = "s.le";
    for (int k = 0; k < keys; ++k) {
        const char c = text[k % 4];
        const QString s = QString(QLatin1Char(c));
        // Qt's letter keys run in order from Key_A, so for 'l' this gives Key_A + 11, which is
        // Key_L.
        const int key = c == '.' ? int(Qt::Key_Period) : int(Qt::Key_A) + (c - 'a');
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, s);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, s);
        t.start();
        QApplication::sendEvent(&editor, &press);
        QApplication::sendEvent(&editor, &release);
        QApplication::processEvents();
        editor.viewport()->repaint();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        // After each fourth key, the 'e', events are pumped for 500 ms in 20 ms slices so the
        // request after the pause can happen. Escape and Return then close the list and start a
        // new line. None of this is part of a key's time.
        if (k % 4 == 3) {
            // A pause after each "s.le": the list is asked for while typing goes on.
            QElapsedTimer pause;
            pause.start();
            while (pause.elapsed() < 500)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&editor, &enter);
            QKeyEvent newline(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
            QApplication::sendEvent(&editor, &newline);
        }
    }
    std::sort(times.begin(), times.end());
    return {times.back(), times[times.size() / 2]};
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: members_bench HELPER.jar BIG.java\n");
        return 2;
    }
    QTextStream out(stdout);
    const QString jar = QString::fromLocal8Bit(argv[1]);
    Shared state;
    state.setFixedNames();
    state.fullfilename = QStringLiteral("/tmp/Main.java");
    SourceEditor editor;
    editor.resize(1200, 900);
    editor.show();
    CheckMarks marks(state, editor);
    marks.setJarPath(jar);
    marks.setMessagesFile(folder_of(jar) + QStringLiteral("/checker_messages.ini"));
    MemberCompletion completion(state, editor, marks);

    const QByteArray source = source_of_300_lines();
    editor.setWholeText(source);
    // "System.out." is 11 bytes long, so this is the offset just after its last dot.
    const long dot = source.indexOf("System.out.") + 11;
    QElapsedTimer t;
    // Measured once before the warm rounds, so only this round includes starting the helper.
    const double first = time_list(editor, completion, dot);
    out << "members: first list on a 300-line source, helper start included: " << first << " ms\n";
    std::vector<double> warm;
    for (int i = 0; i < 30; ++i)
        warm.push_back(time_list(editor, completion, dot));
    // After sorting, the slowest round is last and the median is warm[15]. Rounds that brought no
    // list count as -1 and sort to the front.
    std::sort(warm.begin(), warm.end());
    out << "members: dot to list shown (after the 0.3 s pause), 300-line source, helper warm: "
           "median "
        << QString::number(warm[warm.size() / 2], 'f', 1) << " ms, slowest of 30 "
        << QString::number(warm.back(), 'f', 1) << " ms\n";
    out.flush();

    // The large file: a member list in its middle, and typing with the list attached.
    state.fullfilename = QString::fromLocal8Bit(argv[2]);
    editor.loadBytes(textfiles::readBytes(state.fullfilename));
    // Scintilla counts lines from zero, so the probe goes in at the start of the file's 50,001st
    // line.
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOLINE, 50000);
    const long lineStart = long(editor.caret());
    editor.replaceBytes(lineStart, lineStart, "    static void probe(String s) { s. }\n", 0);
    // Offset just after "s." in the inserted probe line, so the list is asked for on a String
    // parameter.
    const long bigDot = lineStart + long(QByteArray("    static void probe(String s) { s.").size());
    std::vector<double> big;
    for (int i = 0; i < 3; ++i)
        big.push_back(time_list(editor, completion, bigDot));
    // With three sorted times, big[1] is the median.
    std::sort(big.begin(), big.end());
    out << "members: dot to list shown in the " << editor.lineCount() << "-line file: median of 3 "
        << QString::number(big[1], 'f', 0) << " ms\n";
    out.flush();
    completion.close();
    // The caret goes back to the start of the probe line, so the typed text goes in before the
    // probe.
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(lineStart));
    const auto [slowest, median] = type_into(editor, 40);
    out << "typing \"s.le\" in the large file with the member list attached: median "
        << QString::number(median, 'f', 2) << " ms a key, slowest "
        << QString::number(slowest, 'f', 2) << " ms\n";
    out.flush();

    // The same typing in an editor without the member list, for comparison.
    SourceEditor plain;
    plain.resize(1200, 900);
    plain.show();
    plain.loadBytes(textfiles::readBytes(state.fullfilename));
    plain.SendScintilla(QsciScintillaBase::SCI_GOTOLINE, 50000);
    QApplication::processEvents();
    const auto [plainSlowest, plainMedian] = type_into(plain, 40);
    out << "typing \"s.le\" in the large file without the member list: median "
        << QString::number(plainMedian, 'f', 2) << " ms a key, slowest "
        << QString::number(plainSlowest, 'f', 2) << " ms\n";
    return 0;
}
