/*
 * Checks the HTML export from outside. The test calls EditingCommands' menu command or export_html
 * directly, then reads the file back. A Python HTMLParser script rebuilds the charset, the title
 * and every piece of text inside <pre> with its span class, and xmllint checks the markup. The
 * HtmlExport fixture gives each test a TestBench whose fake dialogs answer the save question and
 * collect error messages. The tests cover style colours, an empty editor, undecodable bytes,
 * cancelling, unwritable targets and a 50 MB source.
 */
#include "editing/EditingCommands.h"
#include "editor/HtmlExporter.h"
#include "editor/JavaLexer.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Parses the document with Python's HTML parser and prints, one per line: the title, then
// for every piece of text inside <pre> its enclosing span class ("-" for none) and the text
// as hexadecimal UTF-8.
const char* kParser = R"PY(
import sys
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []; self.title = None; self.pieces = []; self.meta = None
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == 'meta' and 'charset' in a: self.meta = a['charset']
        if tag not in ('meta', 'br', 'link'): self.stack.append((tag, a.get('class', '-')))
    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs); self.stack.pop()
    def handle_endtag(self, tag):
        assert self.stack and self.stack[-1][0] == tag, (tag, self.stack)
        self.stack.pop()
    def handle_data(self, data):
        tags = [t for t, _ in self.stack]
        if tags and tags[-1] == 'title': self.title = data
        elif 'pre' in tags: self.pieces.append((self.stack[-1][1] if tags[-1] == 'span' else '-', data))
p = P()
p.feed(open(sys.argv[1], encoding='utf-8', errors='strict').read()); p.close()
assert not p.stack, p.stack
print(p.meta); print(p.title)
for c, d in p.pieces: print(c, d.encode('utf-8').hex())
)PY";

// meta is the printed charset attribute, so it reads "None" when the document has no meta charset;
// pieces holds the remaining lines unchanged as "class hex".
struct Parsed {
    QString meta;
    QString title;
    QStringList pieces; // "class hex"
};

// Runs python3 -c with the script and the file as its only argument and waits up to a minute; the
// first two output lines become meta and title, and the rest become pieces.
Parsed parse(const QString& file) {
    Parsed out;
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromUtf8(kParser), file});
    p.waitForFinished(60000);
    const QString all = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    QStringList lines = all.split('\n');
    // With fewer than two lines, for example when the script's asserts fail, everything stays
    // empty, so the caller's EXPECTs fail instead of takeFirst running on an empty list.
    if (lines.size() < 2)
        return out;
    out.meta = lines.takeFirst();
    out.title = lines.takeFirst();
    for (const QString& l : lines) {
        // split on '\n' leaves an empty last element after the final print; it is skipped here.
        if (l.isEmpty())
            continue;
        out.pieces << l;
    }
    return out;
}

// The text of a piece.
QString piece_text(const QString& piece) {
    // For "s3 3432" it takes what follows the first space, "3432", and turns the hex back into the
    // UTF-8 text "42"; a piece with no space yields its whole string as hex.
    return QString::fromUtf8(QByteArray::fromHex(piece.mid(piece.indexOf(' ') + 1).toLatin1()));
}

QString xmllint_errors(const QString& file) {
    QProcess p;
    // With --noout xmllint prints nothing on stdout and writes any parse complaint to stderr, so
    // an empty result means the document passed.
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"), file});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardError());
}

struct HtmlExport : ::testing::Test {
    TestBench t;
    QPlainTextEdit input;
    QPlainTextEdit output;
    EditingCommands commands{t.bench, input, output, {}};
};

// The source puts markup characters in a comment and in a string, an escaped quote in a char
// literal, Cyrillic text and an annotation, so both escaping and lexing show in the parsed pieces.
const QByteArray kSource = "package demo;\n"
                           "\n"
                           "@Deprecated\n"
                           "public class Demo { // <b>&amp;</b>\n"
                           "    /* block */ int n = 42; char c = '\\'';\n"
                           "    String s = \"Привет, \\\"мир\\\" <tag> & 'q'\";\n"
                           "}\n";

} // namespace

TEST_F(HtmlExport, ValidDocumentWithTitleCharsetAndTheEditorsColours) {
    if (!QFile::exists("/usr/bin/python3") || QStandardPaths::findExecutable("xmllint").isEmpty())
        GTEST_SKIP() << "python3 and xmllint are needed";
    t.setText(kSource);
    t.dialogs.answers.push_back(t.path("out.html"));
    commands.MenuItem75Click();
    // Exactly one save question is asked, and its proposed name File_export_html also becomes the
    // document title checked below.
    ASSERT_EQ(t.dialogs.questions.size(), 1);
    EXPECT_EQ(t.dialogs.questions[0].kind, "save");
    EXPECT_EQ(t.dialogs.questions[0].filterName, "Файлы (*.html)");
    EXPECT_EQ(t.dialogs.questions[0].pattern, "*.html");
    EXPECT_EQ(t.dialogs.questions[0].defaultSuffix, "html");
    EXPECT_EQ(t.dialogs.questions[0].proposed, "File_export_html");
    ASSERT_TRUE(t.dialogs.errors.isEmpty());

    const QByteArray html = read_file(t.path("out.html"));
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(html.contains("font-family: 'Courier New'"));
    EXPECT_TRUE(html.contains("font-size: 13px"));
    EXPECT_EQ(xmllint_errors(t.path("out.html")), QString());

    const Parsed p = parse(t.path("out.html"));
    EXPECT_EQ(p.meta, "utf-8");
    EXPECT_EQ(p.title, "File_export_html");
    QString text;
    for (const QString& piece : p.pieces)
        text += piece_text(piece);
    // A browser drops the line break right after <pre> (Python's parser keeps it); after it,
    // the text comes back whole.
    ASSERT_TRUE(text.startsWith('\n'));
    text.remove(0, 1);
    EXPECT_EQ(text, QString::fromUtf8(kSource));

    // The pieces carry the lexer's styles; each style's class has the editor's colour.
    const auto styled = [&](int style, const QString& word) {
        const QString cls = "s" + QString::number(style);
        for (const QString& piece : p.pieces) {
            if (piece.startsWith(cls + ' ') && piece_text(piece).contains(word))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(styled(JavaLexer::Keyword, "public"));
    EXPECT_TRUE(styled(JavaLexer::Keyword, "package"));
    EXPECT_TRUE(styled(JavaLexer::Annotation, "@Deprecated"));
    EXPECT_TRUE(styled(JavaLexer::LineComment, "// <b>&amp;</b>"));
    EXPECT_TRUE(styled(JavaLexer::BlockComment, "/* block */"));
    EXPECT_TRUE(styled(JavaLexer::Number, "42"));
    EXPECT_TRUE(styled(JavaLexer::String, "Привет, \\\"мир\\\" <tag> & 'q'"));
    for (int style : {int(JavaLexer::Keyword), int(JavaLexer::String), int(JavaLexer::Number),
                      int(JavaLexer::LineComment), int(JavaLexer::Annotation)}) {
        // QColor::name() gives the #rrggbb form, so the stylesheet must carry exactly the lexer's
        // foreground colour for each of these styles.
        const QByteArray rule = ".s" + QByteArray::number(style) +
                                " { color: " + JavaLexer::foreground(style).name().toLatin1() + ";";
        EXPECT_TRUE(html.contains(rule)) << rule.constData();
    }
}

TEST_F(HtmlExport, EmptyEditorGivesAValidDocument) {
    if (QStandardPaths::findExecutable("xmllint").isEmpty())
        GTEST_SKIP() << "xmllint is needed";
    t.dialogs.answers.push_back(t.path("empty.html"));
    commands.MenuItem75Click();
    const QByteArray html = read_file(t.path("empty.html"));
    EXPECT_TRUE(html.contains("<title>File_export_html</title>"));
    EXPECT_EQ(xmllint_errors(t.path("empty.html")), QString());
}

TEST_F(HtmlExport, BytesThatAreNotUtf8AndControlsAreShownAsReplacement) {
    // The explicit length 12 keeps every byte. After all span tags are stripped, the text must
    // show one replacement character U+FFFD for each of the two bytes of the first undecodable
    // pair, one for \x01 and one for the final two-byte sequence, while tab and newline pass
    // through.
    QByteArray html = export_html(QByteArray("a\xCF\xF0z\x01\tb\n\xC2\x98!", 12), "T");
    html.replace(QByteArray("</span>"), QByteArray());
    for (int style = 1; style < JavaLexer::StyleCount; ++style)
        html.replace("<span class=\"s" + QByteArray::number(style) + "\">", QByteArray());
    EXPECT_TRUE(html.contains("a\xEF\xBF\xBD\xEF\xBF\xBDz\xEF\xBF\xBD\tb\n\xEF\xBF\xBD!"));
    EXPECT_FALSE(html.contains('\x01'));
    EXPECT_FALSE(html.contains("\xCF\xF0"));
    // A round trip through QString that leaves the bytes equal shows the whole output is valid
    // UTF-8.
    EXPECT_TRUE(QString::fromUtf8(html).toUtf8() == html);
}

TEST_F(HtmlExport, CancelledWritesNothingAndTheNextExportProposesTheLastName) {
    t.setText("class A {}\n");
    // An empty answer cancels the save dialog; no file may appear.
    t.dialogs.answers.push_back(std::nullopt);
    commands.MenuItem75Click();
    EXPECT_TRUE(QDir(t.dir.path()).entryList(QDir::Files).isEmpty());
    t.dialogs.answers.push_back(t.path("mine.html"));
    commands.MenuItem75Click();
    t.dialogs.answers.push_back(std::nullopt);
    commands.MenuItem75Click();
    ASSERT_EQ(t.dialogs.questions.size(), 3);
    // A cancelled export does not change the proposal, which stays the default name.
    EXPECT_EQ(t.dialogs.questions[1].proposed, "File_export_html");
    // After a successful save the next dialog proposes the full chosen path, and the third,
    // cancelled question still sees it.
    EXPECT_EQ(t.dialogs.questions[2].proposed, t.path("mine.html"));
    EXPECT_EQ(t.editor.wholeText(), QByteArray("class A {}\n"));
}

TEST_F(HtmlExport, InvalidNameShowsTheMessageAndLeavesNothing) {
    t.setText("class A {}\n");
    // The parent folder does not exist; the export must show only its generic message and must not
    // create the folder.
    t.dialogs.answers.push_back(t.path("no such folder/x.html"));
    commands.MenuItem75Click();
    EXPECT_EQ(t.dialogs.errors, QStringList{"Ошибка при сохранении файла"});
    EXPECT_FALSE(QFile::exists(t.path("no such folder")));
    EXPECT_EQ(t.editor.wholeText(), QByteArray("class A {}\n"));
}

TEST_F(HtmlExport, ReadOnlyFolderAsAnUnprivilegedUser) {
    // A non-empty role means this is the run started by run_as_unprivileged below, working inside
    // the prepared folder. Otherwise this outer run creates dir and ro, opens both with
    // open_folder_to_all and runs this same test again as an unprivileged user.
    const QString role = as_unprivileged_role();
    if (!role.isEmpty()) {
        t.setText("class A {}\n");
        t.dialogs.answers.push_back(role + "/ro/x.html");
        commands.MenuItem75Click();
        EXPECT_EQ(t.dialogs.errors, QStringList{"Ошибка при сохранении файла"});
        // Hidden entries are included, so not even a temporary file may be left in ro.
        EXPECT_TRUE(QDir(role + "/ro").entryList(QDir::Files | QDir::Hidden).isEmpty());
        return;
    }
    QTemporaryDir dir("/tmp/varmo-html-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    QDir().mkpath(dir.path() + "/ro");
    open_folder_to_all(dir.path());
    open_folder_to_all(dir.path() + "/ro");
    bool skipped = false;
    const QString failure =
        run_as_unprivileged("HtmlExport.ReadOnlyFolderAsAnUnprivilegedUser", dir.path(), &skipped);
    if (skipped)
        GTEST_SKIP() << "needs root and setpriv to switch to an unprivileged user";
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(QDir(dir.path() + "/ro").entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(HtmlExport, FiftyMegabytesAreExportedWhole) {
    QByteArray big;
    const QByteArray line = "    String s = \"Привет <мир> & все\"; int n = 42; // комментарий\n";
    // The line is 87 bytes, since each Cyrillic letter takes two, so lines is 52428800 / 87 =
    // 602629.
    const int lines = int(50 * 1024 * 1024 / line.size());
    big.reserve(qsizetype(lines) * line.size());
    for (int i = 0; i < lines; ++i)
        big += line;
    t.editor.setWholeText(big);
    // Clearing the source copy before the export leaves only the editor's text and the produced
    // HTML in memory.
    big.clear();
    t.dialogs.answers.push_back(t.path("big.html"));
    commands.MenuItem75Click();
    ASSERT_TRUE(t.dialogs.errors.isEmpty());
    const QByteArray html = read_file(t.path("big.html"));
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(html.endsWith("</pre>\n</body>\n</html>\n"));
    // Each source line's string must appear escaped exactly once, so no line is lost or
    // duplicated.
    EXPECT_EQ(html.count("&lt;мир&gt; &amp; все"), lines);
    // Counts one newline per source line, plus those in the head before <pre>, plus 4: the break
    // right after <pre> and the three that end "</pre>\n</body>\n</html>\n".
    EXPECT_EQ(html.count('\n'), lines + html.left(html.indexOf("<pre>")).count('\n') + 4);
}
