// jdk.ini of any bytes: the four values are its first four lines (missing ones empty), and the
// values written back as the Parameters window writes them read again to the same values.
#include "fuzz_ini_files.h"
#include "core/settings.h"

namespace {

bool operator==(const JdkSettings& a, const JdkSettings& b) {
    return a.dirjdk == b.dirjdk && a.dirfx == b.dirfx && a.dirjdk8 == b.dirjdk8 &&
           a.terminal == b.terminal;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = fuzz::put_file("jdk.ini", fuzz::bytes(data, size));
    const QByteArrayList lines = textfiles::readLines(path);
    const JdkSettings read = parse_jdk_ini(lines);
    const QString values[] = {read.dirjdk, read.dirfx, read.dirjdk8, read.terminal};
    for (int i = 0; i < 4; ++i) {
        FUZZ_CHECK(values[i] == (i < lines.size() ? QString::fromUtf8(lines[i]) : QString()));
        FUZZ_CHECK(fuzz::one_line(values[i]));
    }

    textfiles::writeLines(path, jdk_ini_lines(read));
    const QByteArrayList again = textfiles::readLines(path);
    FUZZ_CHECK(again.size() == 4);
    FUZZ_CHECK(parse_jdk_ini(again) == read);
    return 0;
}
