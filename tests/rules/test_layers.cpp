// The folders of src/ depend only downward: every #include "folder/header.h" line points into
// its own folder, into a lower layer, or along a link between features listed in
// docs/ARCHITECTURE.md.
#include "support/fakes.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The layers, bottom to top; the features share one layer.
const QHash<QString, int>& layers() {
    // The table is built once, on the first call. A folder missing from it makes breach() report a
    // breach instead of guessing a layer, so a new folder under src/ fails the test until it is
    // added here. Folders with equal numbers share a layer, and an include between two different
    // layer-2 folders is allowed only through a listed link.
    static const QHash<QString, int> table = {
        {"core", 0},    {"editor", 1},   {"settings", 2},  {"build", 2},
        {"deploy", 2},  {"editing", 2},  {"templates", 2}, {"about", 2},
        {"checker", 2}, {"recovery", 2}, {"debugger", 2},  {"app", 3},
    };
    return table;
}

// "folder -> folder/header.h" for each row of the links table.
using Links = QSet<QString>;

// The same key form is used for the links read from the document and for the includes found in
// src/, so the two sets compare directly; link_of("deploy", "build/source_steps.h") gives "deploy
// -> build/source_steps.h".
QString link_of(const QString& from, const QString& header) {
    return from + " -> " + header;
}

// The rows of the table under "## Links between features": | from | `header` | why |.
Links listed_links(const QByteArray& architecture) {
    Links links;
    // Group 1 is a word in the first cell and group 2 is the backquoted header in the second cell.
    // A table's heading row has no backquotes and its separator row holds dashes, which \w+ does
    // not match, so neither is read as a link.
    static const QRegularExpression row(QStringLiteral(R"(^\|\s*(\w+)\s*\|\s*`([^`]+)`\s*\|)"));
    bool inSection = false;
    for (const QString& line : QString::fromUtf8(architecture).split('\n')) {
        // Each level-two heading sets the flag anew, so only rows between the links heading and
        // the next "## " heading count. A "### " line does not start with "## ", so it leaves the
        // flag as it was.
        if (line.startsWith(QLatin1String("## ")))
            inSection = line == QLatin1String("## Links between features");
        const QRegularExpressionMatch m = row.match(line);
        if (inSection && m.hasMatch())
            links << link_of(m.captured(1), m.captured(2));
    }
    return links;
}

// Why the include of `header` in folder `from` breaks the layers; empty when it does not.
QString breach(const QString& from, const QString& header, const Links& links) {
    // The target folder is the header path's first segment, so "build/source_steps.h" gives
    // "build". An include into the source file's own folder returns before any layer lookup, so
    // even a folder with no layer may include its own headers.
    const QString to = header.section('/', 0, 0);
    if (to == from)
        return {};
    if (!layers().contains(from))
        return "the folder " + from + " has no layer in tests/rules/test_layers.cpp";
    if (!layers().contains(to))
        return "the folder " + to + " has no layer in tests/rules/test_layers.cpp";
    // A lower number is a lower layer. From "app" (3) to "settings" (2) gives b < a, which is
    // allowed; from "core" (0) to "editor" (1) gives b > a, which points up.
    const int a = layers().value(from), b = layers().value(to);
    if (b < a)
        return {};
    if (b > a)
        return "points up from " + from + " to " + to;
    // Only includes between different folders of one layer reach here. The whole header path must
    // be listed, so with only "deploy -> build/source_steps.h" listed, an include of
    // "build/CompileCommands.h" from deploy is refused.
    if (links.contains(link_of(from, header)))
        return {};
    return "a link between features not listed in docs/ARCHITECTURE.md";
}

// One matched include line: the file path relative to src/, the line number counted from 1, and
// the header text exactly as written between the quotes.
struct Include {
    QString file; // relative to src/
    int line;
    QString header;
};

// Every #include "folder/..." line of src/ whose folder is a folder of src/.
QList<Include> src_includes(const QString& src) {
    // Only the quoted form of #include matches, never the angle-bracket form. Blanks are allowed
    // before '#' and between '#', "include" and the opening quote.
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    // Only the names of src/'s top-level folders are collected. An include whose first segment is
    // not one of them, such as a header named without a folder, is skipped at the check below.
    const QStringList folders = QDir(src).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QList<Include> found;
    QDirIterator it(src, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // i + 1 below turns the 0-based index of the split line into the line number printed in
        // failure messages.
        const QByteArrayList lines = read_file(path).split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch m = include.match(QString::fromUtf8(lines.at(i)));
            if (m.hasMatch() && folders.contains(m.captured(1).section('/', 0, 0)))
                found.append({QDir(src).relativeFilePath(path), i + 1, m.captured(1)});
        }
    }
    return found;
}

} // namespace

// The link set holds a single link, so the cases check both that this exact header is allowed and
// that another header in the same folder ("build/CompileCommands.h") is not.
TEST(Layers, TheCheckTellsDownFromUpAndListedFromUnlistedLinks) {
    const Links links = {link_of("deploy", "build/source_steps.h")};
    struct Case {
        const char *from, *header;
        bool allowed;
    } cases[] = {
        {"core", "core/Shared.h", true},          {"editor", "core/TextFiles.h", true},
        {"build", "editor/SourceEditor.h", true}, {"app", "settings/TForm3.h", true},
        {"app", "core/Workbench.h", true},        {"deploy", "build/source_steps.h", true},
        {"core", "editor/SourceEditor.h", false}, {"editor", "app/TForm1.h", false},
        {"build", "app/Application.h", false},    {"deploy", "build/CompileCommands.h", false},
        {"build", "deploy/jar_build.h", false},   {"newfolder", "core/Shared.h", false},
        {"app", "newfolder/thing.h", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(breach(c.from, c.header, links).isEmpty(), c.allowed)
            << c.from << " includes " << c.header;
}

TEST(Layers, EveryIncludeOfSrcPointsDownOrAlongAListedLink) {
    const QString root = QStringLiteral(VARMO_SOURCE_DIR);
    // The assertion runs first because an empty set would make every link between features a
    // failure and would leave the stale-link loop with nothing to check.
    const Links links = listed_links(read_file(root + "/docs/ARCHITECTURE.md"));
    ASSERT_FALSE(links.isEmpty()) << "no links table in docs/ARCHITECTURE.md";

    // Every include's key is recorded, including allowed downward ones. Afterwards only the listed
    // links are looked up in it, so a listed row that no include uses fails as stale.
    Links used;
    for (const Include& inc : src_includes(root + "/src")) {
        const QString from = inc.file.section('/', 0, 0);
        const QString why = breach(from, inc.header, links);
        EXPECT_TRUE(why.isEmpty())
            << "src/" << inc.file.toStdString() << ":" << inc.line << ": #include \""
            << inc.header.toStdString() << "\": " << why.toStdString();
        used << link_of(from, inc.header);
    }
    for (const QString& l : links)
        EXPECT_TRUE(used.contains(l)) << "docs/ARCHITECTURE.md lists " << l.toStdString()
                                      << ", which no file of src/ includes any more";
}
