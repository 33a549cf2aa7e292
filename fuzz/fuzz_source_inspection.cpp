// The package of any text: a declaration found is a dotted name on the line it names; text
// whose every line is a line comment declares nothing; a declaration put before the text is the
// one found; an empty line before the text moves the declaration one line down; and what
// follows a declaration never changes it.
#include "core/text_lines.h"
#include "core/source_inspection.h"
#include "fuzz_support.h"

namespace {

bool is_name_char(QChar c) {
    return c == QLatin1Char('.') || c == QLatin1Char('_') || c == QLatin1Char('$') ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c.unicode() >= 0x80;
}

bool same(const PackageDeclaration& a, const PackageDeclaration& b, int lineShift = 0) {
    return a.found == b.found && a.name == b.name && (!a.found || a.line + lineShift == b.line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayList lines = split_lines(fuzz::bytes(data, size));
    const PackageDeclaration d = scan_package(lines);
    if (d.found) {
        FUZZ_CHECK(!d.name.isEmpty() && d.line >= 0 && d.line < lines.size());
        FUZZ_CHECK(lines[d.line].contains("package"));
        for (QChar c : d.name)
            FUZZ_CHECK(is_name_char(c));
        FUZZ_CHECK(find_package_line(lines) == d.line);
        // What follows the declaration is never read: the text twice declares the same.
        FUZZ_CHECK(same(d, scan_package(lines + lines)));
    } else {
        FUZZ_CHECK(find_package_line(lines) == 0);
    }

    QByteArrayList commented;
    for (const QByteArray& line : lines)
        commented << "//" + line;
    FUZZ_CHECK(!scan_package(commented).found);

    FUZZ_CHECK(same(d, scan_package(QByteArrayList{""} + lines), 1));

    const PackageDeclaration first =
        scan_package(QByteArrayList{"package org.school.lab;"} + lines);
    FUZZ_CHECK(first.found && first.line == 0 && first.name == QStringLiteral("org.school.lab"));

    if (lines.size() == 1)
        FUZZ_CHECK(package_of_line(lines[0]) == d.name);

    // The class's file below the source folder: one folder per part of the package.
    const QString cls = QStringLiteral("Main");
    const QString path = class_file_path(d.name, cls);
    FUZZ_CHECK(path.endsWith(QStringLiteral("Main.class")));
    FUZZ_CHECK(path.count(QLatin1Char('/')) == (d.found ? d.name.count(QLatin1Char('.')) + 1 : 0));
    FUZZ_CHECK(qualified_class_name(d.name, cls) ==
               (d.found ? d.name + QStringLiteral(".Main") : cls));
    return 0;
}
