// A word of any text put into a generated script, as the scripts put file and folder names:
// bash, given "printf %s " and the word, prints the word itself. A word that cannot be an
// argument at all (empty, or holding a NUL character) is left out.
#include "core/quoting.h"
#include "fuzz_support.h"

#include <QCoreApplication>
#include <QProcess>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString word = QString::fromUtf8(fuzz::bytes(data, std::min<std::size_t>(size, 256)));
    if (word.isEmpty() || word.contains(QChar(0)))
        return 0;
    const QString quoted = script_word(word);
    // Plain words stay as they are.
    if (!quoted.startsWith(QLatin1Char('\'')))
        FUZZ_CHECK(quoted == word);
    QProcess bash;
    bash.start(QStringLiteral("/bin/bash"),
               {QStringLiteral("-c"), QStringLiteral("printf %s ") + quoted});
    FUZZ_CHECK(bash.waitForFinished(10000));
    FUZZ_CHECK(bash.exitCode() == 0);
    FUZZ_CHECK(QString::fromUtf8(bash.readAllStandardOutput()) == word);
    return 0;
}
