// The whole program as main() makes it, with scripted dialogs and a recording launcher.
#include "app/Application.h"
#include "app/command_table.h"
#include "core/SecondaryWindow.h"
#include "editor/SourceEditor.h"
#include "support/fakes.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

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
}

namespace {

// Whether the table hides the control: its own row, or the row of a menu it lies in.
bool hidden_by_table(const CommandEntry& entry) {
    for (ControlId parent = entry.parent;;) {
        const auto& table = command_table();
        const auto row = std::find_if(table.begin(), table.end(),
                                      [&](const CommandEntry& e) { return e.name == parent; });
        if (row == table.end())
            return !entry.visible;
        if (!row->visible)
            return true;
        parent = row->parent;
    }
}

// Whether anything the launcher was asked to start mentions the compiler: the program, its
// words, or a script among its words.
bool compiled(const QList<Launch>& launches) {
    for (const Launch& launch : launches) {
        QStringList words = launch.arguments;
        words << launch.program;
        for (const QString& word : words) {
            if (word.contains(QLatin1String("javac")))
                return true;
            if (word.endsWith(QLatin1String(".sh")) && QFileInfo(word).isFile() &&
                read_file(word).contains("javac"))
                return true;
        }
    }
    return false;
}

} // namespace

// The whole program connects every control of the command table to its handler: each control
// with a handler is enabled unless the table hides it.
TEST_F(ProgramFixture, EveryControlWithAHandlerIsConnectedAndEnabled) {
    write_file(t.path("work/A.java"), "class A {}\n");
    Application app(program(), {"A.java"}, t.path("work"), &t.dialogs, &t.launcher);
    QStringList disabled;
    int checked = 0;
    for (const CommandEntry& entry : command_table()) {
        if (entry.handler.isEmpty() || hidden_by_table(entry))
            continue;
        QAction* action = app.mainWindow().command(entry.name);
        if (!action || !action->isEnabled())
            disabled << entry.name.toString();
        ++checked;
    }
    EXPECT_TRUE(disabled.isEmpty()) << disabled.join(' ').toStdString();
    EXPECT_GT(checked, 100);
}

// Every command that saves or compiles the current source, loads another file, or opens the
// Parameters window (where the java the text is checked with changes) is marked in the table,
// so that the text is checked for compile errors right after it.
TEST_F(ProgramFixture, EveryCommandThatSavesCompilesOrLoadsChecksAfterIt) {
    const QString source = t.path("work/A.java");
    const QString other = t.path("work/B.java");
    // Secondary windows that a command opens are closed again at once; the names of the modal
    // ones are kept.
    QStringList opened;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened << modal->objectName();
            modal->close();
        }
    });
    closer.start(20);
    QStringList unmarked, marked;
    for (const CommandEntry& entry : command_table()) {
        if (entry.handler.isEmpty())
            continue;
        write_file(source, "class A {}\n");
        write_file(other, "class B {}\n");
        write_file(t.path("prog/jdk.ini"), "/opt/jdk\n/opt/fx\n/opt/jdk8\nxterm\n");
        t.launcher.launches.clear();
        opened.clear();
        Application app(program(), {source}, t.path("work"), &t.dialogs, &t.launcher);
        const QByteArray changed = "public class A { int changed; }\n";
        app.mainWindow().editor().setWholeText(changed);
        // A file question ("Сохранить как", «Открыть», a file for the jar) is answered with
        // another source.
        t.dialogs.answers = {other};
        QAction* action = app.mainWindow().command(entry.name);
        ASSERT_TRUE(action) << entry.name;
        // A hidden control cannot be clicked; its signal shows what it would do.
        Q_EMIT action->triggered();
        QApplication::processEvents();
        const bool saved = read_file(source) == changed || read_file(other) == changed;
        const QString now = app.state().fullfilename;
        const bool loaded = now != source && !now.isEmpty() &&
                            app.mainWindow().editor().wholeText() == read_file(now);
        const bool parameters = opened.contains(QStringLiteral("Form3"));
        const CheckAfter expected = saved || compiled(t.launcher.launches) ? CheckAfter::Save
                                    : loaded || parameters                 ? CheckAfter::Load
                                                                           : CheckAfter::No;
        // A command that saves in some of its uses only (the debugger's start) saves here, where
        // nothing is being debugged.
        const CheckAfter marking =
            entry.checkAfter == CheckAfter::WhenSaved ? CheckAfter::Save : entry.checkAfter;
        if (expected != marking)
            (expected == CheckAfter::No ? marked : unmarked) << entry.name.toString();
        t.dialogs.answers.clear();
    }
    EXPECT_TRUE(unmarked.isEmpty()) << "save, compile, load or Parameters without its checkAfter: "
                                    << unmarked.join(' ').toStdString();
    EXPECT_TRUE(marked.isEmpty()) << "checkAfter without saving, compiling, loading or Parameters: "
                                  << marked.join(' ').toStdString();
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
    form.command(cmd::MenuItem44)->trigger();
    form.command(cmd::SpeedButton9)->trigger();
    form.command(cmd::SpeedButton10)->trigger();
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
    app.mainWindow().command(cmd::MenuItem9)->trigger();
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
