// Turns a Markdown text into a PDF document with the fonts embedded:
//   varmo_docpdf SOURCE.md OUTPUT.pdf
// Run at build time on the offscreen platform.
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>
#include <cstdio>

namespace {

// Headings in the program's blue, code on a light background in a monospace face.
void style(QTextDocument& doc) {
    const QFont mono(QStringLiteral("Liberation Mono"), 9);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextCursor cursor(b);
        QTextBlockFormat block = b.blockFormat();
        if (block.headingLevel() > 0) {
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            QTextCharFormat chars;
            chars.setForeground(QColor(0x1f, 0x4e, 0x8c));
            cursor.mergeCharFormat(chars);
            block.setTopMargin(block.headingLevel() == 1 ? 0 : 14);
            cursor.setBlockFormat(block);
        } else if (block.hasProperty(QTextFormat::BlockCodeFence)) {
            block.setBackground(QColor(0xf2, 0xf2, 0xf2));
            block.setLeftMargin(6);
            // A long command line wraps instead of running off the page.
            block.setNonBreakableLines(false);
            cursor.setBlockFormat(block);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            QTextCharFormat chars;
            chars.setFont(mono);
            cursor.mergeCharFormat(chars);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: varmo_docpdf SOURCE.md OUTPUT.pdf\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString markdown = QString::fromUtf8(source.readAll());

    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    style(doc);

    QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(18, 15, 18, 15), QPageLayout::Millimeter);
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Varmo-mini"));
    const QTextBlock first = doc.begin();
    writer.setTitle(first.text());
    doc.print(&writer);
    return QFile::exists(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
