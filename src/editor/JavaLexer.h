#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <Qsci/qscilexercustom.h>
#include <vector>

// Java highlighting on bytes (UTF-8, invalid bytes allowed). Styling is incremental: the lexical
// state at the start of every line (inside a block comment, inside a text block, brace depth) is
// kept as Scintilla's line state, so an edit restyles from its own line onwards and only as far
// as the view needs. Brace depth also gives the fold levels.
class JavaLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    enum Style {
        Default = 0,
        Keyword = 1,
        String = 2, // "..." and text blocks """..."""
        Character = 3,
        Number = 4,
        LineComment = 5,
        BlockComment = 6, // /* ... */ and /** ... */
        Annotation = 7,
        Invalid = 8,
        StyleCount = 9
    };

    // A run of bytes in one style, for the HTML exporter and previews.
    struct Run {
        qsizetype start;
        qsizetype length;
        int style;
    };

    explicit JavaLexer(QObject* parent = nullptr);
    ~JavaLexer() override;

    const char* language() const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;
    const char* wordCharacters() const override;
    void styleText(int start, int end) override;

    // The colours of a style, as the editor shows them.
    static QColor foreground(int style);
    static QColor background(int style);

    // The style of every byte of `text`, lexed from its beginning.
    static QByteArray styleBytes(const QByteArray& text);
    // The same as runs of equal style, in order, covering the whole text.
    static std::vector<Run> styleRuns(const QByteArray& text);
};
