// key_java.ini of any bytes: the keyword window lists its lines as text and the editor offers
// them byte for byte; the window's list saved and the editor's entries written read again to
// the same lists.
#include "core/text_lines.h"
#include "fuzz_ini_files.h"
#include <algorithm>

#include <QStringList>

namespace {

QStringList window_items(const QByteArrayList& lines) {
    QStringList items;
    for (const QByteArray& line : lines)
        items << QString::fromUtf8(line);
    return items;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzz::bytes(data, size);
    const QString path = fuzz::put_file("key_java.ini", bytes);
    const QByteArrayList entries = textfiles::readLines(path);
    FUZZ_CHECK(entries == split_lines(bytes));
    for (const QByteArray& e : entries)
        FUZZ_CHECK(!e.contains('\n') && !e.contains('\r'));
    // Only the line breaks are dropped.
    qsizetype content = 0;
    for (const QByteArray& e : entries)
        content += e.size();
    FUZZ_CHECK(content == bytes.size() - bytes.count('\n') - bytes.count('\r'));

    textfiles::writeLines(path, entries);
    FUZZ_CHECK(textfiles::readLines(path) == entries);

    const QStringList items = window_items(entries);
    textfiles::writeLines(path, items);
    // An entry that itself begins with U+FEFF is written as the bytes of a byte-order mark, which
    // the reading of the file (first line) and of each line as UTF-8 drop: such a list cannot come
    // back as it was.
    const bool leadingMark = std::any_of(items.begin(), items.end(), [](const QString& item) {
        return item.startsWith(QChar(0xFEFF));
    });
    if (!leadingMark)
        FUZZ_CHECK(window_items(textfiles::readLines(path)) == items);
    return 0;
}
