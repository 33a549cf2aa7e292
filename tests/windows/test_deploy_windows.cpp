// The INITFX window and the runtime wizard, in the whole program with scripted dialogs and a
// recording launcher.
#include "app/Application.h"
#include "deploy/rtwizard_unit.h"
#include "deploy/unitFX.h"
#include "editor/SourceEditor.h"
#include "support/fakes.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Joins the lines as UTF-8, each followed by '\n' (the last one too), the form in which the
// written create_runtime.sh is compared.
QByteArray lines(const QStringList& ls) {
    QByteArray out;
    for (const QString& l : ls)
        out += l.toUtf8() + '\n';
    return out;
}

// Each test gets a fresh TestBench, whose dialogs and launcher record what the program asks for,
// and a project folder whose name holds a space and Cyrillic letters.
struct DeployWindows : ::testing::Test {
    TestBench t;
    QString folder = t.path("мой проект");
    std::unique_ptr<Application> app;

    void SetUp() override {
        // jdk.ini is written before the Application is made. Its first two lines reappear as
        // Label10, Label9 and the path /opt/jdk/bin/jlink, and the package and class in Hello.java
        // match the "app.Hello" line of init.ini.
        write_file(t.path("prog/jdk.ini"), "/opt/jdk\n/opt/javafx\n\nxterm\n");
        write_file(folder + "/Hello.java", "package app;\nclass Hello {}\n");
        app = std::make_unique<Application>(t.path("prog/Varmo-mini"),
                                            QStringList{folder + "/Hello.java"}, t.path("."),
                                            &t.dialogs, &t.launcher);
    }
    TForm8& form8() { return *app->secondaryWindows().form8; }
    TForm9& form9() { return *app->secondaryWindows().form9; }
    // Builds the wizard before the lookup so its controls exist; a missing name is reported with
    // the name, and nullptr is returned.
    template <typename W> W* in8(const char* name) {
        form8().ensureBuilt();
        W* w = form8().findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Opens a window modally and runs `inside` once it is shown; the window is closed after.
    void whileOpen(QDialog& dialog, const std::function<void()>& inside) {
        // The zero-time shot runs only once exec's event loop is running, so `inside` sees the
        // shown dialog. It rejects only if `inside` left the dialog open, since a button may
        // already have closed it. exec returns only after that, so the reference captures stay
        // alive.
        QTimer::singleShot(0, &dialog, [&] {
            inside();
            if (dialog.isVisible())
                dialog.reject();
        });
        dialog.exec();
    }
};

} // namespace

TEST_F(DeployWindows, InitFxWindowWritesTheFileAndKeepsItsBoxes) {
    TForm9& f = form9();
    EXPECT_EQ(f.windowTitle(), "INITFX");
    // The INITFX window is 925 by 179 and has eight module boxes named CheckBox2 to CheckBox9; the
    // first three are checked by default.
    EXPECT_EQ(f.size(), QSize(925, 179));
    QStringList boxes;
    for (QCheckBox* b : f.moduleBoxes())
        boxes << b->objectName() + " " + b->text() + (b->isChecked() ? " +" : " -");
    EXPECT_EQ(boxes, QStringList({"CheckBox2 javafx.base +", "CheckBox3 javafx.controls +",
                                  "CheckBox4 javafx.graphics +", "CheckBox5 javafx.fxml -",
                                  "CheckBox6 javafx.media -", "CheckBox7 javafx.swing -",
                                  "CheckBox8 javafx.web -", "CheckBox9 javafx-swt -"}));
    auto* create = f.findChild<QPushButton*>("Button8");
    ASSERT_TRUE(create);
    EXPECT_EQ(create->text(), "Создать скрипт");
    EXPECT_EQ(f.findChild<QPushButton*>("Button7")->text(), "Закрыть");

    bool closed = false;
    // Unchecks javafx.controls and checks javafx-swt; a click on Button8 must then write the file
    // and close the window.
    whileOpen(f, [&] {
        f.moduleBoxes()[1]->setChecked(false);
        f.moduleBoxes()[7]->setChecked(true);
        QTest::mouseClick(create, Qt::LeftButton);
        closed = !f.isVisible();
    });
    EXPECT_TRUE(closed);
    // Only the first four lines are compared: the JDK path, the JavaFX path, the checked modules
    // joined by commas in box order, and the main class as package.class.
    EXPECT_EQ(read_file(folder + "/init.ini").split('\n').mid(0, 4),
              QByteArrayList({"/opt/jdk", "/opt/javafx", "javafx.base,javafx.graphics,javafx-swt",
                              "app.Hello"}));
    // Opened again, the boxes are as the pupil left them.
    whileOpen(f, [] {});
    EXPECT_FALSE(f.moduleBoxes()[1]->isChecked());
    EXPECT_TRUE(f.moduleBoxes()[7]->isChecked());
}

TEST_F(DeployWindows, InitFxWindowWithAnEmptyEditorStaysOpenAndWritesNothing) {
    app->mainWindow().editor().clearLines();
    TForm9& f = form9();
    bool open = false;
    // With no code in the editor, the click neither closes the window nor creates init.ini.
    whileOpen(f, [&] {
        QTest::mouseClick(f.findChild<QPushButton*>("Button8"), Qt::LeftButton);
        open = f.isVisible();
    });
    EXPECT_TRUE(open);
    EXPECT_FALSE(QFileInfo::exists(folder + "/init.ini"));
}

TEST_F(DeployWindows, WizardHasEveryControlWithItsName) {
    TForm8& f = form8();
    f.ensureBuilt();
    EXPECT_EQ(f.windowTitle(), "Мастер создания runtime.");
    struct Control {
        const char* name;
        const char* text;
    } controls[] = {
        {"Button1", "Подробнее о jlink"},
        {"Button4", "Узнать необходимые модули (jdeps)"},
        {"RadioButton1", "По умолчанию: "},
        {"RadioButton2", "Внешний"},
        {"CheckBox1", "Нужно в проекте"},
        {"CheckBox10", "Все модули в JDK"},
        {"RadioButton4", "По умолчанию:"},
        {"RadioButton3", "Внешний"},
        {"RadioButton5", "По умолчанию (runtime)"},
        {"RadioButton6", "Другое имя (пропишите)"},
        {"Button8", "Создать скрипт"},
        {"Button7", "Закрыть"},
        {"Label6", "Ссылка на дополнительные модули: "},
        {"Label11", "Важно! Не забывайте скопировать библиотеки (файлы *.so) из папки lib в "
                    "javafx в папку lib в runtime."},
        {"CheckBox2", "javafx.base"},
        {"CheckBox9", "javafx-swt"},
    };
    // The text is read through the generic "text" property so that one loop serves buttons, boxes
    // and labels; the accessible name must equal it.
    for (const Control& c : controls) {
        QWidget* w = f.findChild<QWidget*>(c.name);
        ASSERT_TRUE(w) << c.name;
        const QString text = w->property("text").toString();
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c.text)) << c.name;
    }
    // These controls are only required to exist.
    for (const char* name : {"Edit1", "Edit3", "Edit4", "Button2", "Button5", "Memo1", "Memo2",
                             "Label9", "Label10", "Panel1", "Panel2", "Panel3", "Panel4"})
        EXPECT_TRUE(f.findChild<QWidget*>(name)) << name;
    // The three choices: each pair of radio buttons in its own place and its own exclusive
    // button group (Qt's choice by parent would take in the panels' buttons too).
    for (const auto& [a, b] :
         {std::pair{"RadioButton1", "RadioButton2"}, std::pair{"RadioButton4", "RadioButton3"},
          std::pair{"RadioButton5", "RadioButton6"}}) {
        // in8 looks each button up again; the pair must share one exclusive group holding just
        // those two.
        QButtonGroup* group = in8<QRadioButton>(a)->group();
        ASSERT_NE(group, nullptr) << a;
        EXPECT_TRUE(group->exclusive());
        EXPECT_EQ(group->buttons().size(), 2) << a;
        EXPECT_EQ(in8<QRadioButton>(b)->group(), group) << b;
    }
    // Buttons of one pair share a parent, and the three pairs sit under different parents.
    EXPECT_EQ(in8<QRadioButton>("RadioButton1")->parent(),
              in8<QRadioButton>("RadioButton2")->parent());
    EXPECT_EQ(in8<QRadioButton>("RadioButton3")->parent(),
              in8<QRadioButton>("RadioButton4")->parent());
    EXPECT_EQ(in8<QRadioButton>("RadioButton5")->parent(),
              in8<QRadioButton>("RadioButton6")->parent());
    EXPECT_NE(in8<QRadioButton>("RadioButton1")->parent(),
              in8<QRadioButton>("RadioButton3")->parent());
    EXPECT_NE(in8<QRadioButton>("RadioButton3")->parent(),
              in8<QRadioButton>("RadioButton5")->parent());
}

TEST_F(DeployWindows, WizardControlsFollowTheirBoxes) {
    auto* need = in8<QCheckBox>("CheckBox1");
    auto* base = in8<QCheckBox>("CheckBox2");
    // By default the base module box is checked but disabled until CheckBox1 is checked.
    EXPECT_FALSE(base->isEnabled());
    EXPECT_TRUE(base->isChecked());
    need->setChecked(true);
    EXPECT_TRUE(base->isEnabled());
    base->setChecked(false);
    // Unchecking CheckBox1 disables the box again but does not check it again.
    need->setChecked(false);
    EXPECT_FALSE(base->isEnabled());
    EXPECT_FALSE(base->isChecked());

    auto* all = in8<QCheckBox>("CheckBox10");
    // CheckBox10 disables the second choice's radio buttons together with Edit3 and Button5, and
    // unchecking it enables them again.
    all->setChecked(true);
    for (const char* name : {"RadioButton4", "RadioButton3", "Edit3", "Button5"})
        EXPECT_FALSE(form8().findChild<QWidget*>(name)->isEnabled()) << name;
    all->setChecked(false);
    for (const char* name : {"RadioButton4", "RadioButton3", "Edit3", "Button5"})
        EXPECT_TRUE(form8().findChild<QWidget*>(name)->isEnabled()) << name;

    // Typing a name into Edit4 selects RadioButton6 by itself.
    QTest::keyClicks(in8<QLineEdit>("Edit4"), "x");
    EXPECT_TRUE(in8<QRadioButton>("RadioButton6")->isChecked());
}

// Each of the wizard's three choices (the JDK, the module folder, the runtime's name) is made
// on its own: a click in one leaves exactly one button of each checked, the others' as before.
TEST_F(DeployWindows, EachOfTheWizardsChoicesIsMadeOnItsOwn) {
    const char* const choices[][2] = {{"RadioButton1", "RadioButton2"},
                                      {"RadioButton4", "RadioButton3"},
                                      {"RadioButton5", "RadioButton6"}};
    // Shown so that the mouse clicks land on visible buttons.
    form8().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form8()));
    // Describes the state as one entry per pair: the names of its checked buttons joined by '+'. A
    // pair with two checked shows "A+B", and one with none shows an empty entry; for example
    // "RadioButton1, RadioButton4, RadioButton5".
    const auto checked = [&] {
        QStringList out;
        for (const auto& choice : choices) {
            QStringList on;
            for (const char* name : choice)
                if (in8<QRadioButton>(name)->isChecked())
                    on << QString::fromLatin1(name);
            out << on.join(QLatin1Char('+'));
        }
        return out.join(QStringLiteral(", ")).toStdString();
    };
    for (int c = 0; c < 3; ++c) {
        for (const char* name : choices[c]) {
            SCOPED_TRACE(name);
            // The expected state is the one before with only the clicked pair's entry replaced.
            // Clicking RadioButton3 from that example must give "RadioButton1, RadioButton3,
            // RadioButton5".
            QString before = QString::fromStdString(checked());
            QStringList expected = before.split(QStringLiteral(", "));
            expected[c] = QString::fromLatin1(name);
            QTest::mouseClick(in8<QRadioButton>(name), Qt::LeftButton);
            EXPECT_EQ(checked(), expected.join(QStringLiteral(", ")).toStdString());
        }
    }
    form8().hide();
}

// With a font twice as large the wizard still opens within the screen; its controls scroll,
// and the one Tab goes to is scrolled into sight (the buttons at the bottom too).
TEST_F(DeployWindows, TheWizardFitsTheScreenAndTabScrollsToEachControl) {
    QFont large = form8().font();
    large.setPointSizeF(large.pointSizeF() * 2);
    form8().setFont(large);
    form8().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form8()));
    form8().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form8()));
    // The window must fit the screen's available area, not the whole screen.
    const QSize screen = form8().screen()->availableGeometry().size();
    EXPECT_LE(form8().width(), screen.width());
    EXPECT_LE(form8().height(), screen.height());
    auto* edit4 = in8<QLineEdit>("Edit4");
    // Tab from Edit4 must reach Button8 and then Button7, the buttons at the bottom.
    edit4->setFocus(Qt::TabFocusReason);
    for (const char* name : {"Button8", "Button7"}) {
        SCOPED_TRACE(name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_EQ(focus, in8<QPushButton>(name));
        // The button's rectangle in window coordinates must lie inside the window, and some of it
        // must not be covered.
        const QRect onWindow(focus->mapTo(&form8(), QPoint()), focus->size());
        EXPECT_TRUE(form8().rect().contains(onWindow)) << "scrolled into sight";
        EXPECT_FALSE(focus->visibleRegion().isEmpty());
    }
    form8().hide();
}

TEST_F(DeployWindows, OpeningUnchecksAllModulesOnlyOnOpening) {
    // The queued answer is what the folder dialog behind Button2 returns; it holds a space too.
    t.dialogs.answers.push_back(QString("/opt/other jdk"));
    bool stillChecked = false;
    whileOpen(form8(), [&] {
        EXPECT_EQ(in8<QLabel>("Label10")->text(), "/opt/jdk");
        EXPECT_EQ(in8<QLabel>("Label9")->text(), "/opt/javafx");
        in8<QCheckBox>("CheckBox10")->setChecked(true);
        in8<QLineEdit>("Edit4")->setText("мой runtime");
        // The folder dialog takes the focus and gives it back, and the window is activated
        // again: the box stays checked.
        QTest::mouseClick(in8<QPushButton>("Button2"), Qt::LeftButton);
        // Sent directly, as when the dialog took the focus and gave it back; activation must not
        // reset CheckBox10.
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(&form8(), &deactivate);
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&form8(), &activate);
        QApplication::processEvents();
        stillChecked = in8<QCheckBox>("CheckBox10")->isChecked();
    });
    EXPECT_TRUE(stillChecked);
    // After closing, the chosen folder is in Edit1 and its radio button is selected.
    EXPECT_TRUE(in8<QRadioButton>("RadioButton2")->isChecked());
    EXPECT_EQ(in8<QLineEdit>("Edit1")->text(), "/opt/other jdk");
    // Reopening unchecks CheckBox10 again but keeps the runtime name and its radio button.
    whileOpen(form8(), [] {});
    EXPECT_FALSE(in8<QCheckBox>("CheckBox10")->isChecked());
    EXPECT_EQ(in8<QLineEdit>("Edit4")->text(), "мой runtime");
    EXPECT_TRUE(in8<QRadioButton>("RadioButton6")->isChecked());
}

TEST_F(DeployWindows, WizardWritesAndStartsTheRuntimeScript) {
    // The message is set first to check that making the runtime script leaves it alone.
    app->mainWindow().setMessage("прежнее сообщение");
    whileOpen(form8(), [&] {
        in8<QCheckBox>("CheckBox1")->setChecked(true);
        // The two extra modules, one per line, are appended after the three checked JavaFX
        // modules, each with a leading comma, as str_module shows.
        in8<QPlainTextEdit>("Memo1")->setPlainText("java.sql\njava.desktop");
        QTest::mouseClick(in8<QPushButton>("Button8"), Qt::LeftButton);
    });
    // The jlink line joins the JDK's bin/jlink, --module-path with the JavaFX lib folder, the
    // module list, and --output runtime.
    const QString line = "/opt/jdk/bin/jlink --module-path /opt/javafx/lib --add-modules "
                         "javafx.base,javafx.controls,javafx.graphics,java.sql,java.desktop "
                         "--output runtime";
    EXPECT_TRUE(t.dialogs.errors.isEmpty()) << t.dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(
        read_file(folder + "/create_runtime.sh"),
        lines({"#!/bin/bash", "echo \" \"",
               "echo \"------------------------jlink-----------------------------\"", "echo \" \"",
               line, "echo \" \"",
               "echo \"----------------------------------------------------------\"", "read p"}));
    EXPECT_EQ(in8<QPlainTextEdit>("Memo2")->toPlainText(), line);
    EXPECT_EQ(rtwizard::str_script, line);
    EXPECT_EQ(rtwizard::str_javafx, "javafx.base,javafx.controls,javafx.graphics");
    EXPECT_EQ(rtwizard::str_module, ",java.sql,java.desktop");
    EXPECT_EQ(app->mainWindow().message(), "прежнее сообщение");
    // The script is started once, through bash, in a terminal window.
    ASSERT_EQ(t.launcher.launches.size(), 1);
    EXPECT_EQ(t.launcher.launches[0].program, "/bin/bash");
    EXPECT_EQ(t.launcher.launches[0].arguments, QStringList{folder + "/create_runtime.sh"});
    EXPECT_EQ(t.launcher.launches[0].console, Console::Terminal);
    // The mask keeps the user, group and other bits of Qt's permission flags, so 0x0755 asks for
    // read, write and run for the user, and read and run for group and others.
    EXPECT_EQ(QFileInfo(folder + "/create_runtime.sh").permissions() & 0x0777, 0x0755 & 0x0777);
    // Opening again empties the strings.
    whileOpen(form8(), [] {});
    // Opening resets the wizard's static strings: the script empties, and the module-path piece
    // goes back to its start value.
    EXPECT_EQ(rtwizard::str_script, "");
    EXPECT_EQ(rtwizard::mp, " --module-path ");
}

// The wizard makes its script also when the editor is empty.
TEST_F(DeployWindows, WizardWritesItsScriptAlsoWithAnEmptyEditor) {
    // With the editor empty and CheckBox10 checked, the script is still written and started. Its
    // fifth line, index 4, has no module path and an empty module list between the two spaces.
    app->mainWindow().editor().clearLines();
    whileOpen(form8(), [&] {
        in8<QCheckBox>("CheckBox10")->setChecked(true);
        QTest::mouseClick(in8<QPushButton>("Button8"), Qt::LeftButton);
    });
    // value() gives an empty array instead of failing if the script has fewer than five lines.
    EXPECT_EQ(read_file(folder + "/create_runtime.sh").split('\n').value(4),
              "/opt/jdk/bin/jlink --add-modules  --output runtime");
    EXPECT_EQ(t.launcher.launches.size(), 1);
}

TEST_F(DeployWindows, WizardJdepsButtonRunsTheMainWindowsDiscovery) {
    // Button4 writes 0_jdeps.sh into the project folder, shows the quoted folder path in the main
    // window's message, and launches the script once.
    whileOpen(form8(), [&] { QTest::mouseClick(in8<QPushButton>("Button4"), Qt::LeftButton); });
    EXPECT_TRUE(QFileInfo::exists(folder + "/0_jdeps.sh"));
    EXPECT_EQ(app->mainWindow().message(), "\"" + folder + "\"/0_jdeps.sh");
    ASSERT_EQ(t.launcher.launches.size(), 1);
    EXPECT_EQ(t.launcher.launches[0].arguments, QStringList{folder + "/0_jdeps.sh"});
}

TEST_F(DeployWindows, JlinkHelpOpensTheDocumentOnlyWhenItIsThere) {
    const QString cwd = app->state().workdir.path();
    // Without prog/doc/jlink_command.pdf the button does nothing visible: no launch, no change of
    // working directory, no error.
    QTest::mouseClick(in8<QPushButton>("Button1"), Qt::LeftButton);
    EXPECT_TRUE(t.launcher.launches.isEmpty());
    EXPECT_EQ(app->state().workdir.path(), cwd);
    EXPECT_TRUE(t.dialogs.errors.isEmpty());

    write_file(t.path("prog/doc/jlink_command.pdf"), "%PDF-1.4\n");
    // The launcher is set to fail so that the test can check how the failure is reported.
    t.launcher.failWith = "Не удалось запустить «chromium-browser»: нет такого файла или каталога";
    QTest::mouseClick(in8<QPushButton>("Button1"), Qt::LeftButton);
    ASSERT_EQ(t.launcher.launches.size(), 1);
    EXPECT_EQ(t.launcher.launches[0].program, "chromium-browser");
    // The document is passed by bare name, and the working directory has been moved to prog/doc.
    EXPECT_EQ(t.launcher.launches[0].arguments, QStringList{"jlink_command.pdf"});
    EXPECT_EQ(t.launcher.launches[0].console, Console::None);
    EXPECT_EQ(app->state().workdir.path(), t.path("prog/doc"));
    // One attempt only: the failure is reported, no second browser is tried.
    EXPECT_EQ(t.dialogs.errors, QStringList{t.launcher.failWith});
}
