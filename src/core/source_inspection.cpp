/*
 * Works out facts of a Java source from its raw UTF-8 lines with a small tokenizer. The tokenizer
 * yields identifiers, one-byte punctuation and empty Literal markers, and skips whitespace and
 * comments. Its line, position and comment or text-block flags persist across next() calls, so a
 * comment or text block that spans lines is skipped as a whole. scan_package and
 * declared_top_level_types drive it. The other functions are string helpers for class names,
 * class-file paths, and matching compiled class files to declared types.
 */
#include "core/source_inspection.h"

#include "core/text_bytes.h"

namespace {

bool is_space(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r' || c == '\n';
}

// Walks the lines as Java tokens, skipping whitespace, comments and literals, with the
// scanner's state carried across line ends.
class Tokens {
public:
    explicit Tokens(const QByteArrayList& lines) : lines_(lines) {}

    struct Token {
        enum Kind { End, Ident, Punct, Literal } kind = End;
        QByteArray text;
        int line = 0;
    };

    // Each pass either consumes whitespace, a comment or a line end and loops, or returns one
    // token. The default End token comes only after every line is used up.
    Token next() {
        for (;;) {
            if (line_ >= lines_.size())
                return {};
            const QByteArray& l = lines_.at(line_);
            if (pos_ >= l.size()) {
                ++line_;
                pos_ = 0;
                continue;
            }
            if (inBlockComment_) {
                const qsizetype end = l.indexOf("*/", pos_);
                if (end < 0) {
                    pos_ = l.size();
                } else {
                    pos_ = end + 2;
                    inBlockComment_ = false;
                }
                continue;
            }
            if (inTextBlock_) {
                skipTextBlock(l);
                continue;
            }
            const unsigned char c = l.at(pos_);
            if (is_space(c)) {
                ++pos_;
                continue;
            }
            // A line comment discards the rest of the line; line_ moves on at the next pass.
            if (l.mid(pos_, 2) == "//") {
                pos_ = l.size();
                continue;
            }
            if (l.mid(pos_, 2) == "/*") {
                inBlockComment_ = true;
                pos_ += 2;
                continue;
            }
            const int tokenLine = line_;
            // Checked before the one-quote case so that three quotes open a text block instead of
            // reading as an empty string plus a quote. The opening gives one Literal, and
            // skipTextBlock skips the body on later passes.
            if (l.mid(pos_, 3) == "\"\"\"") {
                inTextBlock_ = true;
                pos_ += 3;
                return {Token::Literal, QByteArray(), tokenLine};
            }
            if (c == '"' || c == '\'') {
                skipQuoted(l, c);
                return {Token::Literal, QByteArray(), tokenLine};
            }
            // Digits are word bytes too, so a number comes out as an Ident, and non-ASCII letters
            // stay inside identifiers.
            if (is_word_byte(c)) {
                const qsizetype start = pos_;
                while (pos_ < l.size() && is_word_byte(l.at(pos_)))
                    ++pos_;
                return {Token::Ident, l.mid(start, pos_ - start), tokenLine};
            }
            // Any other byte is a one-byte Punct, so "->" or "::" arrive as two tokens.
            ++pos_;
            return {Token::Punct, QByteArray(1, char(c)), tokenLine};
        }
    }

private:
    // A string or character literal ends at its closing quote or at the line's end.
    void skipQuoted(const QByteArray& l, char quote) {
        ++pos_;
        while (pos_ < l.size()) {
            const char c = l.at(pos_);
            if (c == '\\') {
                // A backslash skips the next byte, so an escaped quote does not close the literal.
                // pos_ may pass the line's size here, and the checks below treat that as the end.
                pos_ += 2;
                continue;
            }
            ++pos_;
            if (c == quote)
                return;
        }
        // An unclosed literal ends with its line, so a stray quote cannot swallow the lines after
        // it.
        pos_ = l.size();
    }

    // Scans one line of a text block. When no closing triple quote is on it, inTextBlock_ stays
    // set and next() calls this again on the following line.
    void skipTextBlock(const QByteArray& l) {
        while (pos_ < l.size()) {
            if (l.at(pos_) == '\\') {
                pos_ += 2;
                continue;
            }
            if (l.mid(pos_, 3) == "\"\"\"") {
                pos_ += 3;
                inTextBlock_ = false;
                return;
            }
            ++pos_;
        }
    }

    // Held by reference, so the list must outlive the Tokens object.
    const QByteArrayList& lines_;
    int line_ = 0;
    qsizetype pos_ = 0;
    bool inBlockComment_ = false;
    bool inTextBlock_ = false;
};

} // namespace

PackageDeclaration scan_package(const QByteArrayList& lines) {
    Tokens tokens(lines);
    // The first "package" identifier decides the result. If its name is malformed, the result is
    // not found and no later one is tried.
    for (Tokens::Token t = tokens.next(); t.kind != Tokens::Token::End; t = tokens.next()) {
        if (t.kind != Tokens::Token::Ident || t.text != "package")
            continue;
        // The dotted name: identifiers and dots up to the first other token.
        QByteArray name;
        Tokens::Token n = tokens.next();
        while (n.kind == Tokens::Token::Ident ||
               (n.kind == Tokens::Token::Punct && n.text == ".")) {
            name += n.text;
            n = tokens.next();
        }
        // Example: "package a.b;" gives the tokens package, a, ., b, ; and the name "a.b".
        // "package ;" or a name without a semicolon gives not found.
        if (name.isEmpty() || !(n.kind == Tokens::Token::Punct && n.text == ";"))
            return {};
        return {true, t.line, QString::fromUtf8(name)};
    }
    return {};
}

int find_package_line(const QByteArrayList& lines) {
    const PackageDeclaration d = scan_package(lines);
    // A declaration on the first line and no declaration both give 0.
    return d.found ? d.line : 0;
}

QString package_of_line(const QByteArray& line) {
    return scan_package(QByteArrayList{line}).name;
}

QString remove_char(QString text, QChar c) {
    return text.remove(c);
}

QString strip_extension(const QString& name) {
    // The first dot, not the last: "A.test.java" gives "A".
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString class_name_of(const QString& fileName) {
    // Example: "Hello.java" (10 characters) gives "Hello". A name of 5 characters or fewer gives
    // an empty string.
    return fileName.size() <= 5 ? QString() : fileName.left(fileName.size() - 5);
}

QString qualified_class_name(const QString& packageName, const QString& className) {
    return packageName.isEmpty() ? className : packageName + QLatin1Char('.') + className;
}

QString d_option(const QString& packageName) {
    // With -d, javac writes class files under the package's folders below the working directory,
    // which is the layout class_folder gives.
    return packageName.isEmpty() ? QString() : QStringLiteral("-d ./");
}

QString class_file_path(const QString& packageName, const QString& className) {
    QString path = packageName;
    // Example: package "p.q" with class Hello gives "p/q/Hello.class".
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    if (!path.isEmpty())
        path += QLatin1Char('/');
    return path + className + QStringLiteral(".class");
}

QStringList declared_top_level_types(const QByteArrayList& lines) {
    Tokens tokens(lines);
    QStringList names;
    // A closing brace at depth 0 is ignored, so stray braces cannot push the depth below 0.
    int depth = 0;
    // The token before: "class" after a dot is the class literal of an annotation's argument.
    Tokens::Token before;
    for (Tokens::Token t = tokens.next(); t.kind != Tokens::Token::End; t = tokens.next()) {
        if (t.kind == Tokens::Token::Punct) {
            if (t.text == "{")
                ++depth;
            else if (t.text == "}" && depth > 0)
                --depth;
        } else if (depth == 0 && t.kind == Tokens::Token::Ident &&
                   (t.text == "class" || t.text == "interface" || t.text == "enum" ||
                    t.text == "record") &&
                   !(before.kind == Tokens::Token::Punct && before.text == ".")) {
            // The token after the keyword is taken as the name, and a name seen before is not
            // added again. In "@interface Tag" the keyword follows '@', not '.', so Tag counts.
            const Tokens::Token name = tokens.next();
            if (name.kind == Tokens::Token::Ident) {
                const QString n = QString::fromUtf8(name.text);
                if (!names.contains(n))
                    names << n;
            }
            // The name becomes `before` because the continue skips the usual update. If a "{" came
            // in place of a name, depth is raised here, since the loop's own brace check is
            // skipped too.
            before = name;
            if (name.kind == Tokens::Token::Punct && name.text == "{")
                ++depth;
            continue;
        }
        before = t;
    }
    return names;
}

QString class_folder(const QString& packageName) {
    QString folder = packageName;
    // Example: "p.q" gives "p/q". No package gives an empty string, meaning the working directory
    // itself.
    return folder.replace(QLatin1Char('.'), QLatin1Char('/'));
}

bool is_class_file_of(const QString& fileName, const QString& typeName) {
    const QLatin1String suffix(".class");
    if (typeName.isEmpty() || !fileName.endsWith(suffix) || !fileName.startsWith(typeName))
        return false;
    // Example with type "Main": "Main.class" gives rest 0, so true. "Main$1.class" gives 12 - 4 -
    // 6 = 2 and '$' at index 4, so true. "MainX.class" gives rest 1 but 'X', so false.
    const qsizetype rest = fileName.size() - typeName.size() - suffix.size();
    return rest == 0 || (rest > 0 && fileName.at(typeName.size()) == QLatin1Char('$'));
}

QStringList class_files_of(const QStringList& fileNames, const QStringList& typeNames) {
    QStringList found;
    for (const QString& file : fileNames)
        for (const QString& type : typeNames)
            if (is_class_file_of(file, type)) {
                found << file;
                // The break lists a file once even when it matches several types.
                break;
            }
    return found;
}
