/*
 * Builds the completion request frame for the checker helper, reads the helper's answer body into
 * member entries, and supports the editor side of completion. completion_place reads a line's
 * bytes before the caret to find where the name being typed begins and whether it follows a dot.
 * narrow_members keeps the entries whose names start with the typed text, and member_insertion
 * turns the chosen entry into the inserted bytes and caret offset.
 */
#include "checker/member_rules.h"

#include "checker/check_rules.h"

#include <QDataStream>
#include <QIODevice>

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

QByteArray member_request(int id, const QString& sourceFolder, const QString& fxFolder,
                          const QString& fileName, const QByteArray& text, int at, bool scope) {
    // The body goes before the length so the length can be taken from it; it counts the kind byte
    // and every field, not the length itself.
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::BigEndian);
        out << qint8(kMemberFrame) << qint32(id);
        put_field(out, sourceFolder.toUtf8());
        put_field(out, fxFolder.toUtf8());
        put_field(out, fileName.toUtf8());
        put_field(out, text);
        out << qint32(at) << qint32(scope ? 1 : 0);
    }
    QByteArray frame;
    QDataStream head(&frame, QIODevice::WriteOnly);
    head.setByteOrder(QDataStream::BigEndian);
    head << qint32(body.size());
    return frame + body;
}

std::optional<MemberAnswer> read_member_answer(const QByteArray& body) {
    QDataStream in(body);
    in.setByteOrder(QDataStream::BigEndian);
    MemberAnswer answer;
    qint32 id = 0, count = 0;
    in >> id >> count;
    // Each entry takes at least 16 bytes (three field lengths and the parameter count), so a count
    // above the body's size can never be read and is refused before the loop.
    if (in.status() != QDataStream::Ok || count < 0 || count > body.size())
        return std::nullopt;
    answer.id = id;
    for (qint32 i = 0; i < count; ++i) {
        MemberEntry e;
        qint32 parameters = -1;
        if (!get_string(in, e.name) || !get_string(in, e.shown) || !get_string(in, e.kind))
            return std::nullopt;
        in >> parameters;
        // An entry with an empty name is refused, since the name is what gets inserted.
        if (in.status() != QDataStream::Ok || e.name.isEmpty())
            return std::nullopt;
        e.parameters = parameters;
        answer.entries << e;
    }
    return answer;
}

bool is_name_byte(char c) {
    // Every byte of 0x80 or more counts, so a multi-byte UTF-8 letter is never split.
    const auto u = uchar(c);
    return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || is_digit(c) ||
           c == '_' || c == '$';
}

CompletionPlace completion_place(const QByteArray& line) {
    CompletionPlace place;
    // Example "System.out.pr": start stops at 11, line[10] is '.', and the word before it scans
    // back to "System.out" at 0, which is not a digit, so completion proceeds after the dot.
    qsizetype start = line.size();
    while (start > 0 && is_name_byte(line[start - 1]))
        --start;
    place.start = start;
    if (start < line.size() && is_digit(line[start])) {
        place.none = true;
        return place;
    }
    qsizetype before = start;
    while (before > 0 && (line[before - 1] == ' ' || line[before - 1] == '\t'))
        --before;
    if (before == 0 || line[before - 1] != '.')
        return place;
    place.afterDot = true;
    // What stands before the dot: a number ("1.", "0x1F.", "2.5.") offers nothing.
    qsizetype word = before - 1;
    while (word > 0 && (line[word - 1] == ' ' || line[word - 1] == '\t'))
        --word;
    qsizetype wordStart = word;
    while (wordStart > 0 && (is_name_byte(line[wordStart - 1]) || line[wordStart - 1] == '.'))
        --wordStart;
    // Example "x = 1.": the scan stops at the blank, leaving "1" at 4, so none is set.
    if (wordStart < word && is_digit(line[wordStart]))
        place.none = true;
    return place;
}

QList<int> narrow_members(const QList<MemberEntry>& entries, const QString& typed) {
    QList<int> out;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].name.startsWith(typed, Qt::CaseInsensitive))
            out << i;
    return out;
}

MemberInsertion member_insertion(const MemberEntry& entry) {
    MemberInsertion insertion;
    insertion.text = entry.name.toUtf8();
    if (entry.kind == QLatin1String("M")) {
        insertion.text += "()";
        // Example "println" with one parameter: "println()" is 9 bytes, caret 8, between the
        // brackets; with none it is 9.
        insertion.caret = int(insertion.text.size()) - (entry.parameters > 0 ? 1 : 0);
    } else {
        insertion.caret = int(insertion.text.size());
    }
    return insertion;
}
