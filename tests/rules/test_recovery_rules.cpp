/*
 * Checks the rules for recovery copies that need no files. These cover encoding a copy's header
 * and text and parsing them back, refusing cut, grown or altered copies, where the copies folder
 * lies, the saved form a file is compared in, and copy and lock names. They also cover which
 * copies are offered and in what order, when a copy expires, and the Russian texts shown for
 * copies. The helpers build headers with one constant writer and a December local time, so each
 * test varies only the fields it is about.
 */
#include "recovery/recovery_rules.h"

#include <gtest/gtest.h>

using namespace recovery;

namespace {

// The times are local, while header() stores them in UTC; the bar texts below expect the local
// clock time, such as 14:32, to come back, whatever the zone.
QDateTime local(int day, int hour, int minute) {
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), Qt::LocalTime);
}

// The writer is constant so that the offer test can copy it and change one field. length and left
// keep CopyHeader's defaults unless a test sets them.
CopyHeader header(const QString& path, const QDateTime& time = local(16, 14, 32)) {
    CopyHeader h;
    h.path = path;
    h.time = time.toUTC();
    h.writer = {QStringLiteral("lab-07"), QStringLiteral("0b8c-boot"), 4321, 987654,
                QStringLiteral("00ff00ff00ff00ff")};
    return h;
}

} // namespace

// Whatever the text and the path hold, the copy gives back both exactly.
TEST(RecoveryCopyFormat, GivesBackTextAndHeaderByteForByte) {
    struct Case {
        QString path;
        QByteArray text;
    } cases[] = {
        {"/home/u/Hello.java", "class Hello {}\n"},
        {"/home/ученик/Привет мир.java", "// Привет, мир\nclass A {}\n"},
        {"", "новый текст\n"},
        {"/tmp/a%20b\nc.java", "x"},
        {"/tmp/A.java", QByteArray("a\r\nb\0c\xff\xfe\n\nlength: 3\n\n", 22)},
        {"/tmp/empty.java", ""},
    };
    for (const Case& c : cases) {
        CopyHeader h = header(c.path);
        // length must equal the text's byte count before encoding. left is true only for the empty
        // path, so the round trip covers both of its values.
        h.length = c.text.size();
        h.left = c.path.isEmpty();
        const QByteArray file = encode_copy(h, c.text);
        // Both arguments are the full file here, so textOffset must point at the first byte of the
        // text, which also holds for the empty text.
        const std::optional<ParsedHeader> parsed = parse_header(file, file.size());
        ASSERT_TRUE(parsed) << c.path.toStdString();
        EXPECT_EQ(parsed->header, h) << c.path.toStdString();
        EXPECT_EQ(file.mid(parsed->textOffset), c.text) << c.path.toStdString();
    }
}

// A copy cut anywhere, or grown, is not taken for a whole one.
TEST(RecoveryCopyFormat, KnowsEveryCutAndGrownCopy) {
    const QByteArray text = "class Hello {\n    // Привет\n}\n";
    CopyHeader h = header(QStringLiteral("/home/u/Hello.java"));
    h.length = text.size();
    const QByteArray file = encode_copy(h, text);
    // Every proper prefix, including the empty one, must fail, and so must the file with one extra
    // byte. The final check passes only the header through its blank line but the full size as the
    // second argument, and expects success: the size argument, not the bytes given, is checked
    // against length.
    for (qsizetype cut = 0; cut < file.size(); ++cut)
        EXPECT_FALSE(parse_header(file.left(cut), cut)) << cut;
    EXPECT_FALSE(parse_header(file + 'x', file.size() + 1));
    // A header alone is enough to read a copy's facts, without its text.
    EXPECT_TRUE(parse_header(file.left(file.indexOf("\n\n") + 2), file.size()));
}

TEST(RecoveryCopyFormat, RefusesWhatIsNotACopy) {
    // The good copy has empty text, so its header says "length: 0". Each case changes one thing
    // with replace: the first line, length, time, state or token, a line left without its value,
    // or the last byte, which ends the header.
    const QByteArray good = encode_copy(header(QStringLiteral("/a/B.java")), "");
    struct Case {
        const char* why;
        QByteArray file;
    } cases[] = {
        {"empty", ""},
        {"another format", QByteArray(good).replace("VARMO-RECOVERY 1", "VARMO-RECOVERY 2")},
        {"no length", QByteArray(good).replace("length: 0\n", "")},
        {"bad length", QByteArray(good).replace("length: 0", "length: -1")},
        {"bad time", QByteArray(good).replace("time: ", "time: x")},
        {"bad state", QByteArray(good).replace("state: live", "state: gone")},
        {"no token", QByteArray(good).replace("token: ", "tokem: ")},
        {"line without value", QByteArray(good).replace("pid: 4321", "pid")},
        {"no end of header", good.left(good.size() - 1)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(parse_header(c.file, c.file.size())) << c.why;
}

// An unset, empty, relative or "~" value is expected to fall back to the home folder's
// .local/state. An absolute value has its trailing slashes dropped, and "/" gives
// "/varmo-mini/recovery" without a doubled slash.
TEST(RecoveryFolder, FollowsXdgStateHomeOnlyWhenAbsolute) {
    struct Case {
        QByteArray stateHome;
        QString folder;
    } cases[] = {
        {QByteArray(), "/home/u/.local/state/varmo-mini/recovery"},
        {"", "/home/u/.local/state/varmo-mini/recovery"},
        {"state", "/home/u/.local/state/varmo-mini/recovery"},
        {"./x", "/home/u/.local/state/varmo-mini/recovery"},
        {"~/st", "/home/u/.local/state/varmo-mini/recovery"},
        {"/var/lab/u", "/var/lab/u/varmo-mini/recovery"},
        {"/var/lab/u//", "/var/lab/u/varmo-mini/recovery"},
        {"/", "/varmo-mini/recovery"},
        {"/home/u/состояние", "/home/u/состояние/varmo-mini/recovery"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(copies_folder(c.stateHome, QStringLiteral("/home/u")), c.folder)
            << c.stateHome.constData();
}

// What the text is compared with: the file as «Сохранить» would write it back.
TEST(RecoverySavedForm, IsTheFileWithEveryLineEndedByLf) {
    // CR LF and a lone CR both become LF, a missing final line break is added, blank lines are
    // kept, and empty text stays empty.
    struct Case {
        QByteArray file, saved;
    } cases[] = {
        {"", ""},           {"a", "a\n"}, {"a\n", "a\n"},     {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb", "a\nb\n"}, {"\n", "\n"}, {"a\n\n", "a\n\n"}, {"Привет\r\n", "Привет\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(saved_form(c.file), c.saved) << c.file.constData();
}

// A copy name is token, '-', number and ".copy", and a lock name is token plus ".lock". Names
// beginning with '.' are expected to be neither, and that includes a temporary file named after a
// copy.
TEST(RecoveryNames, TellCopiesLocksAndStrangersApart) {
    EXPECT_EQ(lock_name("ab12"), "ab12.lock");
    EXPECT_EQ(copy_name("ab12", 3), "ab12-3.copy");
    struct Case {
        QString name;
        bool copy;
        QString lockToken;
    } cases[] = {
        {"ab12-3.copy", true, ""},
        {"ab12.lock", false, "ab12"},
        {".ab12-3.copy.0123.tmp", false, ""},
        {".x.lock", false, ""},
        {".x.copy", false, ""},
        {"notes.txt", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_copy_name(c.name), c.copy) << c.name.toStdString();
        EXPECT_EQ(token_of_lock(c.name), c.lockToken) << c.name.toStdString();
    }
}

// A copy is offered only when the editor that wrote it cannot write it again.
TEST(RecoveryOffer, OnlyCopiesOfEditorsThatAreGoneOrLeftTheText) {
    // header("") is used only for its writer. otherHost and otherBoot each differ from it in one
    // field.
    const Writer here = header("").writer;
    Writer otherHost = here;
    otherHost.host = "lab-08";
    Writer otherBoot = here;
    otherBoot.bootId = "new-boot";
    struct Case {
        const char* what;
        Writer writer;
        bool left, lockHeld, offered;
    } cases[] = {
        {"live editor here", here, false, true, false},
        {"editor here gone", here, false, false, true},
        {"left text of a live editor", here, true, true, true},
        {"another machine, lock seen held", otherHost, false, true, true},
        {"before the last boot", otherBoot, false, true, true},
    };
    // A copy is expected to be offered when its lock is not held, when its text was left, or when
    // it comes from another host or an earlier boot; in the last two cases a held lock does not
    // count as a live writer.
    for (const Case& c : cases) {
        CopyHeader h = header("/a/B.java");
        h.writer = c.writer;
        h.left = c.left;
        EXPECT_EQ(offerable(h, here, c.lockHeld), c.offered) << c.what;
    }
}

TEST(RecoveryOffer, NewestFirstAndOldCopiesExpire) {
    const QList<CopyHeader> copies = {
        header("/a/Old.java", local(1, 9, 0)),
        header("/a/New.java", local(16, 14, 32)),
        header("/a/Mid.java", local(10, 8, 0)),
        header("/a/B.java", local(10, 8, 0)),
    };
    // The newest comes first (index 1). Indices 2 and 3 share a time, and the test expects 3
    // before 2.
    EXPECT_EQ(offer_order(copies), (QList<int>{1, 3, 2, 0}));

    const QDateTime now = local(31, 12, 0);
    // Exactly 30 days old is not expired, and one second older is.
    EXPECT_FALSE(expired(now.addDays(-30), now));
    EXPECT_TRUE(expired(now.addDays(-30).addSecs(-1), now));
    EXPECT_FALSE(expired(now.addDays(-1), now));
}

TEST(RecoveryBarText, NamesTheFileAndTheTime) {
    // Today is 16 December at 18:00. A copy from the same day shows only its time, while one from
    // the 9th shows the date as dd.MM.yyyy. more > 0 adds "(ещё N)", and a header with no path
    // says "новый текст".
    const QDateTime today = local(16, 18, 0);
    struct Case {
        CopyHeader copy;
        int more;
        QString text;
    } cases[] = {
        {header("/home/u/Hello.java"), 0, "Несохранённый текст файла Hello.java от 14:32"},
        {header("/home/u/Hello.java"), 2, "Несохранённый текст файла Hello.java от 14:32 (ещё 2)"},
        {header(""), 0, "Несохранённый новый текст от 14:32"},
        {header("/p/Привет.java", local(9, 7, 5)), 999,
         "Несохранённый текст файла Привет.java от 09.12.2026 07:05 (ещё 999)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bar_text(c.copy, c.more, today), c.text);
    EXPECT_EQ(changed_on_disk_text(header("/home/u/Hello.java"), today),
              "Файл Hello.java изменён на диске после копии от 14:32. Нажмите «Восстановить» "
              "ещё раз, чтобы взять текст копии.");
}

// The message line's words for files a look passed over: one line, however many there were.
TEST(RecoveryMessages, OneLineForTheFilesALookPassedOver) {
    // With no files the text is empty, with one it is that file's own text, and with more it is
    // the first text plus how many others there were, so three give "ещё 2".
    const QString link = file_refused_text("/s/recovery/a-1.copy", "это символическая ссылка");
    EXPECT_EQ(link, "Файл /s/recovery/a-1.copy в папке копий не прочитан: это символическая "
                    "ссылка.");
    struct Case {
        QStringList refused;
        QString text;
    } cases[] = {
        {{}, ""},
        {{link}, link},
        {{link, "x", "y"}, link + " Не прочитаны и другие файлы папки: ещё 2."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(files_refused_text(c.refused), c.text) << c.refused.size();
}
