// file_dir.ini of any bytes: the Jar+ list is its non-empty lines; the list saved reads again
// to the same list, and every entry goes to the jar tool as one argument, in list order.
#include "deploy/jar_rules.h"
#include "fuzz_ini_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = fuzz::put_file("file_dir.ini", fuzz::bytes(data, size));
    const QStringList entries = parse_file_dir_ini(textfiles::readBytes(path));
    for (const QString& e : entries)
        FUZZ_CHECK(!e.isEmpty() && fuzz::one_line(e));

    textfiles::writeLines(path, entries);
    FUZZ_CHECK(parse_file_dir_ini(textfiles::readBytes(path)) == entries);

    const QStringList args =
        jar_arguments(QStringLiteral("Main"), {QStringLiteral("Main.class")}, entries);
    FUZZ_CHECK(args.size() == 4 + entries.size());
    FUZZ_CHECK(args.mid(4) == entries);
    return 0;
}
