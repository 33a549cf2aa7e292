// The whole program as main() makes it, with scripted dialogs and a recording launcher.
#include "app/Application.h"
#include "core/SecondaryWindow.h"
#include "editor/SourceEditor.h"
#include "support/fakes.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

struct ProgramFixture : ::testing::Test {
    TestBench t; // temporary folder, scripted dialogs, recording launcher
    QString program() const { return t.path("prog/Varmo-mini"); }
};

} // namespace

TEST_F(ProgramFixture, StartsWithTheFileItsSettingsAndAllNineWindows) {
    write_file(t.path("prog/jdk.ini"), "/opt/jdk\n\n\nxterm\n");
    write_file(t.path("prog/key_java.ini"), "System.out.println();\n");
    write_file(t.path("work/A.java"), "class A {}\n");
    Application app(program(), {"A.java"}, t.path("work"), &t.dialogs, &t.launcher);
    TForm1& form = app.mainWindow();

    EXPECT_EQ(form.windowTitle(), t.path("work/A.java"));
    EXPECT_EQ(form.versionLabel().text(), "Версия: 2.0.01 ");
    EXPECT_EQ(form.editor().wholeText(), "class A {}\n");
    EXPECT_EQ(form.editor().completionEntries(), QByteArrayList{"System.out.println();"});
    EXPECT_EQ(app.state().dirjdk, "/opt/jdk");
    EXPECT_EQ(app.state().terminal, "xterm");
    EXPECT_EQ(app.state().pr_dir, t.path("prog") + "/");

    QStringList windows;
    for (SecondaryWindow* w : form.findChildren<SecondaryWindow*>())
        windows << w->objectName() + " " + w->windowTitle();
    EXPECT_EQ(windows,
              QStringList({"Form2 Jar+", "Form3 Параметры", "Form4 Список ключевых слов",
                           "Form5 О проекте Varmo", "Form6 Автор", "Form7 Шаблоны проектов",
                           "Form8 Мастер создания runtime.", "Form9 INITFX"}));
    for (const char* name : {"SpeedButton4", "SpeedButton7", "BitBtn5", "SpeedButton8", "MenuItem9",
                             "MenuItem29", "SpeedButton9", "SpeedButton10"})
        EXPECT_TRUE(form.command(name) && form.command(name)->isEnabled()) << name;
}

TEST_F(ProgramFixture, WithoutFileTheCaptionIsVarmoAndNothingIsReported) {
    Application app(program(), {}, t.path("work"), &t.dialogs, &t.launcher);
    app.show();
    QApplication::processEvents();
    EXPECT_EQ(app.mainWindow().windowTitle(), "Varmo");
    EXPECT_EQ(app.mainWindow().editor().lineCount(), 0);
    EXPECT_TRUE(t.dialogs.errors.isEmpty());
    app.mainWindow().close();
}

TEST_F(ProgramFixture, WhatStartUpCouldNotReadIsReportedOnceTheWindowShows) {
    QDir().mkpath(t.path("work/Folder.java"));
    Application app(program(), {t.path("work/Folder.java")}, t.path("work"), &t.dialogs,
                    &t.launcher);
    EXPECT_TRUE(t.dialogs.errors.isEmpty());
    app.show();
    QApplication::processEvents();
    ASSERT_EQ(t.dialogs.errors.size(), 1);
    EXPECT_TRUE(t.dialogs.errors[0].startsWith("Не удалось открыть файл «" +
                                               t.path("work/Folder.java") + "»"));
    EXPECT_EQ(app.mainWindow().windowTitle(), "Varmo");
    app.mainWindow().close();
}

// The pupil's way: show the input/output panel, press its compile button, then its run button.
TEST_F(ProgramFixture, InputOutputPanelCompilesAndRuns) {
    write_file(
        t.path("my work/Hello.java"),
        "package app.demo;\npublic class Hello { public static void main(String[] a) {} }\n");
    Application app(program(), {t.path("my work/Hello.java")}, t.path("work"), &t.dialogs,
                    &t.launcher);
    TForm1& form = app.mainWindow();
    form.command("MenuItem44")->trigger();
    form.command("SpeedButton9")->trigger();
    form.command("SpeedButton10")->trigger();
    EXPECT_TRUE(t.dialogs.errors.isEmpty()) << t.dialogs.errors.join('\n').toStdString();
    ASSERT_EQ(t.launcher.launches.size(), 2);
    EXPECT_EQ(t.launcher.launches[0].program, "/bin/javac");
    EXPECT_EQ(t.launcher.launches[0].arguments,
              QStringList({"-d", "./", "-encoding", "utf8", t.path("my work/Hello.java")}));
    EXPECT_TRUE(t.launcher.launches[0].wait);
    EXPECT_EQ(t.launcher.launches[1].arguments,
              QStringList({"-cp", t.path("my work"), "app.demo.Hello"}));
    EXPECT_FALSE(t.launcher.launches[1].wait);
    EXPECT_EQ(form.message(), "/bin/java -cp " + t.path("my work") + " app.demo.Hello");
    EXPECT_EQ(form.windowTitle(), "app.demo.Hello");
}

TEST_F(ProgramFixture, CloseEndsTheProgram) {
    Application app(program(), {}, t.path("work"), &t.dialogs, &t.launcher);
    app.show();
    QApplication::processEvents();
    ASSERT_TRUE(app.mainWindow().isVisible());
    app.mainWindow().command("MenuItem9")->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(app.mainWindow().isVisible());
}

TEST(Translations, StandardButtonsSpeakRussian) {
    install_russian_translations();
    QMessageBox box(QMessageBox::Question, "Varmo", "?", QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "Отмена");
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    QStringList labels;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        labels << b->text();
    EXPECT_TRUE(labels.contains("Отмена")) << labels.join(", ").toStdString();
}
