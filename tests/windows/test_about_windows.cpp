// The About and Author windows.
#include "about/TForm5.h"
#include "about/TForm6.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Splitting on '\n' keeps empty pieces, so a trailing newline shows up as a final empty line.
QStringList lines_of(const QPlainTextEdit& memo) {
    return memo.toPlainText().split('\n');
}

// Both the About window's Участники memo and the Author window's memo must match these lines
// exactly, including the blank-padded continuation lines.
const QStringList participants = {
    "Координатор проекта - команда Varmo-mini", "Программирование - команда Varmo-mini",
    "Тестирование  - команда Varmo-mini",       "              - команда Varmo-mini",
    "              - команда Varmo-mini",
};

} // namespace

TEST(AboutWindows, AboutHasThreeTabsAndShowsTheVersionOnce) {
    TForm5 form;
    form.setVersion("Версия: 2.0.01 ");
    EXPECT_EQ(form.windowTitle(), "О проекте Varmo");
    EXPECT_EQ(form.size(), QSize(467, 315));
    QTabWidget& pages = form.pageControl();
    ASSERT_EQ(pages.count(), 3);
    EXPECT_EQ(pages.tabText(0), "Версия");
    EXPECT_EQ(pages.tabText(1), "О проекте");
    EXPECT_EQ(pages.tabText(2), "Участники");
    EXPECT_EQ(pages.widget(2)->objectName(), "TabSheet3");
    EXPECT_EQ(pages.currentIndex(), 1) << "the first opening shows «О проекте»";

    const QStringList about = lines_of(form.aboutMemo());
    ASSERT_EQ(about.size(), 5);
    EXPECT_EQ(about[2], "Varmo- простой школьный редактор java файлов.");
    // The fifth line must be made only of blanks: it is neither empty nor trimmed away.
    EXPECT_TRUE(about[4].trimmed().isEmpty() && !about[4].isEmpty());
    EXPECT_EQ(lines_of(form.participantsMemo()), participants);
    EXPECT_FALSE(form.participantsMemo().isEnabled());

    // Two show-and-activate rounds check that activating again replaces the version memo's text
    // rather than appending to it.
    for (int i = 0; i < 2; ++i) {
        form.show();
        QApplication::processEvents();
        form.FormActivate();
        EXPECT_EQ(lines_of(form.versionMemo()), QStringList({"Версия: 2.0.01 "}));
        pages.setCurrentIndex(2);
        form.hide();
    }
    EXPECT_EQ(pages.currentIndex(), 2) << "afterwards the tab open last";
}

TEST(AboutWindows, AuthorShowsTheParticipantsLineForLine) {
    TForm5 about;
    TForm6 author;
    author.setAboutWindow(&about);
    EXPECT_EQ(author.windowTitle(), "Автор");
    EXPECT_EQ(author.size(), QSize(458, 300));
    author.show();
    QApplication::processEvents();
    // The Author memo's lines are expected to match the About window's participants list set with
    // setAboutWindow.
    author.FormActivate();
    EXPECT_EQ(lines_of(author.memo()), participants);
    author.hide();
}
