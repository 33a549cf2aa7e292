// The Java lexer on any bytes: every byte gets a style, the runs cover the text, no well-formed
// UTF-8 character is split between two styles, and what follows a line feed never changes the
// styles before it (the editor restyles from the edited line on and relies on that).
#include "editor/JavaLexer.h"
#include "fuzz_support.h"

namespace {

void check_prefix_kept(const QByteArray& text, const QByteArray& styles, qsizetype lineFeed) {
    if (lineFeed < 0)
        return;
    const QByteArray head = text.left(lineFeed + 1);
    FUZZ_CHECK(JavaLexer::styleBytes(head) == styles.left(head.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text = fuzz::bytes(data, size);
    const QByteArray styles = JavaLexer::styleBytes(text);
    FUZZ_CHECK(styles.size() == text.size());
    for (char s : styles)
        FUZZ_CHECK(s >= 0 && s < JavaLexer::StyleCount);

    qsizetype covered = 0;
    for (const JavaLexer::Run& run : JavaLexer::styleRuns(text)) {
        FUZZ_CHECK(run.start == covered && run.length > 0);
        for (qsizetype i = run.start; i < run.start + run.length; ++i)
            FUZZ_CHECK(styles[i] == run.style);
        FUZZ_CHECK(run.start + run.length == text.size() ||
                   styles[run.start + run.length] != run.style);
        covered += run.length;
    }
    FUZZ_CHECK(covered == text.size());

    const auto* p = reinterpret_cast<const unsigned char*>(text.constData());
    for (qsizetype i = 0; i < text.size();) {
        const int len = fuzz::utf8_sequence(p + i, text.size() - i);
        if (len == 0) {
            ++i;
            continue;
        }
        for (int k = 1; k < len; ++k)
            FUZZ_CHECK(styles[i + k] == styles[i]);
        i += len;
    }

    check_prefix_kept(text, styles, text.indexOf('\n'));
    check_prefix_kept(text, styles, text.indexOf('\n', text.size() / 2));
    check_prefix_kept(text, styles, text.lastIndexOf('\n'));
    return 0;
}
