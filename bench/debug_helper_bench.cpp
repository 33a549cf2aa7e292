// The debugger helper's figures: from the helper's start to the first stop in main, and a step
// over, from the command written to the stop read with its variables, on a program with 20
// locals and a 1,000-element array. Usage: debug_helper_bench PATH/varmo-debug.jar
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QByteArray kProgram =
    "public class Main {\n"
    "    public static void main(String[] args) {\n"
    "        int a1 = 1, a2 = 2, a3 = 3, a4 = 4, a5 = 5, a6 = 6, a7 = 7, a8 = 8;\n"
    "        long b1 = 1, b2 = 2, b3 = 3, b4 = 4;\n"
    "        double c1 = 1.5, c2 = 2.5, c3 = 3.5;\n"
    "        String s1 = \"один\", s2 = \"два\", s3 = \"x\".repeat(5000);\n"
    "        int[] data = new int[1000];\n"
    "        int sum = 0;\n"
    "        for (int i = 0; i < 1000; i++) {\n"
    "            data[i] = i * a2;\n"
    "            sum += data[i] + a1;\n"
    "        }\n"
    "        System.out.println(sum + a3 + a4 + a5 + a6 + a7 + a8 + b1 + b2 + b3 + b4 + c1 + c2\n"
    "                + c3 + s1 + s2 + s3.length());\n"
    "    }\n"
    "}\n";

// The next event named `name` from the helper, or an empty object after 60 seconds.
QJsonObject next(QProcess& helper, const QString& name) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000) {
        while (helper.canReadLine()) {
            const QJsonObject e = QJsonDocument::fromJson(helper.readLine()).object();
            if (e.value("event").toString() == name)
                return e;
        }
        helper.waitForReadyRead(50);
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: debug_helper_bench PATH/varmo-debug.jar\n");
        return 2;
    }
    QTemporaryDir dir;
    QFile source(dir.filePath("Main.java"));
    if (!source.open(QIODevice::WriteOnly) || source.write(kProgram) != kProgram.size())
        return 1;
    source.close();
    QProcess javac;
    javac.setWorkingDirectory(dir.path());
    javac.start("javac", {"-g", "-encoding", "utf8", "Main.java"});
    if (!javac.waitForFinished(120000) || javac.exitCode() != 0)
        return 1;

    QElapsedTimer start;
    start.start();
    QProcess helper;
    helper.start("java", {"-Xrs", "-XX:TieredStopAtLevel=1", "-jar", argv[1], "--classes",
                          dir.path(), "--source", "Main.java"});
    const QJsonObject listening = next(helper, "listening");
    helper.write("breakpoints\t\nstart\tmain\n");
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start("java", {QString("-agentlib:jdwp=transport=dt_socket,server=n,suspend=y,"
                                   "address=127.0.0.1:%1")
                               .arg(listening.value("port").toInt()),
                           "-Xrs", "-Dvarmo.debug=" + listening.value("token").toString(), "-cp",
                           dir.path(), "Main"});
    if (next(helper, "stopped").isEmpty())
        return 1;
    const qint64 firstStop = start.elapsed();

    std::vector<double> steps;
    for (int n = 0; n < 300; ++n) {
        QElapsedTimer t;
        t.start();
        helper.write("step\tover\n");
        helper.waitForBytesWritten(5000);
        if (next(helper, "stopped").isEmpty())
            break;
        steps.push_back(t.nsecsElapsed() / 1e6);
    }
    helper.write("stop\n");
    helper.closeWriteChannel();
    helper.waitForFinished(10000);
    program.waitForFinished(10000);
    if (steps.empty())
        return 1;
    std::printf("debugger helper: start to the first stop in main: %lld ms\n",
                static_cast<long long>(firstStop));
    // The first steps include the helper's own warming up; they count in the worst figure.
    std::vector<double> sorted = steps;
    std::sort(sorted.begin(), sorted.end());
    std::printf("debugger helper: step over (20 locals, a 1000-element array), %zu steps: "
                "median %.1f ms, worst %.1f ms, worst after the first 10 %.1f ms\n",
                steps.size(), sorted[sorted.size() / 2], sorted.back(),
                steps.size() > 10 ? *std::max_element(steps.begin() + 10, steps.end()) : 0.0);
    return 0;
}
