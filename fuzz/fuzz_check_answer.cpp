// The checker helper's answers, any bytes as they come from its output: an answer is taken
// only when its frame is whole and then exactly its frame is taken; bytes that cannot be an
// answer are called broken and nothing is taken; the same bytes in any pieces give the same
// answers; and an answer written back as a frame reads again to the same answer.
#include "checker/check_rules.h"
#include "fuzz_support.h"

#include <QDataStream>
#include <QIODevice>

namespace {

bool same(const CheckAnswer& a, const CheckAnswer& b) {
    if (a.id != b.id || a.diagnostics.size() != b.diagnostics.size())
        return false;
    for (qsizetype i = 0; i < a.diagnostics.size(); ++i) {
        const CheckDiagnostic& x = a.diagnostics[i];
        const CheckDiagnostic& y = b.diagnostics[i];
        if (x.kind != y.kind || x.line != y.line || x.column != y.column ||
            x.endColumn != y.endColumn || x.from != y.from || x.to != y.to || x.code != y.code ||
            x.message != y.message || x.arguments != y.arguments || x.suggestion != y.suggestion)
            return false;
    }
    return true;
}

// The frame the helper writes for an answer.
QByteArray frame(const CheckAnswer& a) {
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    const auto field = [&](const QString& s) {
        const QByteArray b = s.toUtf8();
        out << qint32(b.size());
        out.writeRawData(b.constData(), int(b.size()));
    };
    out << qint32(a.id) << qint32(a.diagnostics.size());
    for (const CheckDiagnostic& d : a.diagnostics) {
        field(d.kind);
        out << qint32(d.line) << qint32(d.column) << qint32(d.endColumn) << qint32(d.from)
            << qint32(d.to);
        field(d.code);
        field(d.message);
        out << qint32(d.arguments.size());
        for (const QString& arg : d.arguments)
            field(arg);
        field(d.suggestion);
    }
    // The length counts the kind byte that comes first.
    QByteArray head;
    QDataStream h(&head, QIODevice::WriteOnly);
    h.setByteOrder(QDataStream::BigEndian);
    h << qint32(body.size() + 1);
    return head + kCheckFrame + body;
}

struct Reading {
    QList<CheckAnswer> answers;
    bool broken = false;
};

// Takes answers off the buffer as the client does when bytes arrive.
void take_all(QByteArray& buffer, Reading& r) {
    while (!r.broken) {
        const QByteArray before = buffer;
        std::optional<CheckAnswer> answer = take_check_answer(buffer, r.broken);
        if (r.broken) {
            FUZZ_CHECK(!answer.has_value());
            return;
        }
        if (!answer) {
            FUZZ_CHECK(buffer == before);
            return;
        }
        // Exactly one frame was taken: its length and the length field.
        FUZZ_CHECK(buffer.size() < before.size() && before.endsWith(buffer));
        const qsizetype taken = before.size() - buffer.size();
        const quint32 length = quint32(uchar(before[0])) << 24 | quint32(uchar(before[1])) << 16 |
                               quint32(uchar(before[2])) << 8 | quint32(uchar(before[3]));
        FUZZ_CHECK(qsizetype(length) + 4 == taken);
        r.answers << *answer;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const QByteArray bytes = fuzz::bytes(data + 1, size - 1);

    Reading whole;
    QByteArray buffer = bytes;
    take_all(buffer, whole);

    // The same bytes as they might come from the pipe: in pieces of a size the input chooses.
    const qsizetype piece = 1 + data[0] % 23;
    Reading pieces;
    QByteArray pieceBuffer;
    for (qsizetype at = 0; at < bytes.size() && !pieces.broken; at += piece) {
        pieceBuffer += bytes.mid(at, piece);
        take_all(pieceBuffer, pieces);
    }
    FUZZ_CHECK(pieces.broken == whole.broken);
    FUZZ_CHECK(pieces.answers.size() == whole.answers.size());
    for (qsizetype i = 0; i < whole.answers.size(); ++i)
        FUZZ_CHECK(same(pieces.answers[i], whole.answers[i]));
    if (!whole.broken)
        FUZZ_CHECK(pieceBuffer == buffer);

    for (const CheckAnswer& a : whole.answers) {
        QByteArray again = frame(a);
        bool broken = true;
        const std::optional<CheckAnswer> read = take_check_answer(again, broken);
        FUZZ_CHECK(!broken && read.has_value() && again.isEmpty());
        FUZZ_CHECK(same(*read, a));
    }
    return 0;
}
