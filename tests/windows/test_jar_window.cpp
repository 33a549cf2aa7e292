// The Jar+ window: its controls, its own "Удалить" and "Закрыть", and the commands it runs.
#include "app/Application.h"
#include "deploy/JarCommands.h"
#include "deploy/TForm2.h"
#include "support/fakes.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QPushButton* button(TForm2& form, const char* name) {
    return form.findChild<QPushButton*>(QString::fromLatin1(name));
}

} // namespace

TEST(JarWindow, ControlsInTheirOrder) {
    TForm2 form;
    EXPECT_EQ(form.objectName(), "Form2");
    EXPECT_EQ(form.windowTitle(), "Jar+");
    EXPECT_EQ(form.size(), QSize(690, 363));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);

    // The controls cost the program's start nothing: they come with the first showing or use.
    EXPECT_FALSE(form.findChild<QFrame*>(QStringLiteral("Panel1")));
    form.ensureBuilt();
    auto* panel = form.findChild<QFrame*>(QStringLiteral("Panel1"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->height(), 64);
    EXPECT_EQ(panel->frameShape(), QFrame::Box);

    form.show();
    QApplication::processEvents();
    const struct {
        const char* name;
        const char* caption;
    } expected[] = {{"BitBtn1", "+ Файл"},
                    {"BitBtn2", "+ Папка"},
                    {"Button1", "Удалить"},
                    {"Button2", "Сохранить"},
                    {"BitBtn3", "Закрыть"}};
    int left = -1;
    for (const auto& e : expected) {
        QPushButton* b = button(form, e.name);
        ASSERT_TRUE(b) << e.name;
        EXPECT_EQ(b->text(), QString::fromUtf8(e.caption));
        EXPECT_EQ(b->accessibleName(), QString::fromUtf8(e.caption));
        EXPECT_EQ(b->parentWidget(), panel);
        EXPECT_GT(b->x(), left) << e.name;
        left = b->x();
    }
    QListWidget& list = form.listBox();
    EXPECT_EQ(list.objectName(), "ListBox1");
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list.geometry().top(), panel->geometry().bottom() + 1);
    EXPECT_EQ(list.geometry().bottom(), form.height() - 1);
    EXPECT_EQ(list.width(), form.width());
    form.close();
}

TEST(JarWindow, DeleteTakesTheSelectedEntryOnlyAndCloseKeepsTheList) {
    TForm2 form;
    form.setEntries({"a.png", "b.png", "a.png"});
    form.show();
    button(form, "Button1")->click();
    EXPECT_EQ(form.entries(), QStringList({"a.png", "b.png", "a.png"})) << "no selection";
    form.listBox().setCurrentRow(2);
    button(form, "Button1")->click();
    EXPECT_EQ(form.entries(), QStringList({"a.png", "b.png"}));
    button(form, "BitBtn3")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.entries(), QStringList({"a.png", "b.png"}));
}

TEST(JarWindow, OpeningReloadsTheListFileOnceAndButtonsRunTheirCommands) {
    TestBench t;
    TForm2 form;
    form.ensureBuilt();
    // Before attach() the list commands cannot run.
    for (ControlId name : {cmd::form2::BitBtn1, cmd::form2::BitBtn2, cmd::form2::Button2})
        EXPECT_FALSE(button(form, name.text())->isEnabled()) << name;
    JarListCommands commands(t.bench, form);
    HandlerMap handlers;
    commands.addHandlers(handlers);
    form.attach(t.bench, handlers);
    for (ControlId name : {cmd::form2::BitBtn1, cmd::form2::BitBtn2, cmd::form2::Button2})
        EXPECT_TRUE(button(form, name.text())->isEnabled()) << name;

    t.state.fullfilename = t.path(QStringLiteral("w/A.java"));
    write_file(t.path(QStringLiteral("w/file_dir.ini")), "saved.png\n");
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.entries(), QStringList{"saved.png"});

    // An entry added while the window is open is not replaced by the saved list again.
    t.dialogs.answers = {t.path(QStringLiteral("w/new.png"))};
    button(form, "BitBtn1")->click();
    form.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(form.entries(), QStringList({"saved.png", "new.png"}));
    button(form, "Button2")->click();
    EXPECT_EQ(read_file(t.path(QStringLiteral("w/file_dir.ini"))), "saved.png\nnew.png\n");
    form.close();

    // The next opening reads the file again.
    write_file(t.path(QStringLiteral("w/file_dir.ini")), "other.png\n");
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.entries(), QStringList{"other.png"});
    form.close();
    EXPECT_TRUE(t.dialogs.errors.isEmpty());
}

// In the program, the toolbar and menu controls run the jar commands, and the jar build reads
// the list the Jar+ window holds.
TEST(JarWindow, TheProgramsControlsAreConnected) {
    TestBench t;
    write_file(t.path(QStringLiteral("work/Hello.java")), "class Hello {}\n");
    write_file(t.path(QStringLiteral("work/Hello.class")), "");
    Application app(t.path(QStringLiteral("prog/Varmo-mini")), {t.path("work/Hello.java")},
                    t.path(QStringLiteral("work")), &t.dialogs, &t.launcher);
    TForm1& form = app.mainWindow();
    TForm2* form2 = app.secondaryWindows().form2;
    ASSERT_TRUE(form2);
    // Open the window from the menu, add a file, close it.
    t.dialogs.answers = {t.path(QStringLiteral("work/мой рисунок.png"))};
    QTimer::singleShot(0, form2, [form2] {
        button(*form2, "BitBtn1")->click();
        button(*form2, "BitBtn3")->click();
    });
    form.command(cmd::MainMenu1_Build_AddToJar)->trigger();
    EXPECT_EQ(form2->entries(), QStringList{"мой рисунок.png"});

    form.command(cmd::SpeedButton3)->trigger();
    EXPECT_TRUE(t.dialogs.errors.isEmpty()) << t.dialogs.errors.join('\n').toStdString();
    ASSERT_EQ(t.launcher.launches.size(), 1);
    EXPECT_EQ(t.launcher.launches[0].arguments, QStringList({"-cvfm", "Hello.jar", "MYMANIFEST.MF",
                                                             "Hello.class", "мой рисунок.png"}));
}

// The real file chooser of "+ Файл": Qt's own dialog, in the given folder, with the one filter.
TEST(JarWindow, TheFileChooserStartsInTheSourceFolder) {
    TestBench t;
    write_file(t.path(QStringLiteral("Мой проект/мой рисунок.png")), "png");
    QWidget parent;
    QtDialogs dialogs(&parent);
    QString directory;
    QStringList filters;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        directory = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        dialog->selectFile(QStringLiteral("мой рисунок.png"));
        static_cast<QDialog*>(dialog)->accept();
    });
    const std::optional<QString> picked = dialogs.openFileInFolder(
        QStringLiteral("Файлы (*.*)"), QStringLiteral("*.*"), t.path(QStringLiteral("Мой проект")));
    EXPECT_EQ(directory, t.path(QStringLiteral("Мой проект")));
    EXPECT_EQ(filters, QStringList{"Файлы (*.*)"});
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, t.path(QStringLiteral("Мой проект/мой рисунок.png")));
}

// The filter "Файлы (*.*)" means all files: a picture without a dot in its name and a README are
// listed and can be picked, while the label stays as it is.
TEST(JarWindow, TheFileChooserListsNamesWithoutADot) {
    TestBench t;
    const QString folder = t.path(QStringLiteral("Мой проект"));
    for (const char* name : {"logo", "README", "pic.png"})
        write_file(folder + "/" + name, "x");
    QWidget parent;
    QtDialogs dialogs(&parent);
    QStringList listed;
    QStringList filters;
    // The dialog's file model fills in the background: looked at until the folder is read.
    QTimer poll;
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* model = dialog ? dialog->findChild<QFileSystemModel*>() : nullptr;
        if (!model)
            return;
        const QModelIndex root = model->index(folder);
        if (model->rowCount(root) < 3 && ++tries < 200)
            return;
        poll.stop();
        filters = dialog->nameFilters();
        for (int row = 0; row < model->rowCount(root); ++row) {
            const QModelIndex i = model->index(row, 0, root);
            if (model->flags(i) & Qt::ItemIsEnabled)
                listed << model->fileName(i);
        }
        // The name field takes a chosen name only while it has no focus.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        dialog->selectFile(QStringLiteral("logo"));
        static_cast<QDialog*>(dialog)->accept(); // the dialog's own accept, which checks the name
    });
    poll.start(50);
    const std::optional<QString> picked =
        dialogs.openFileInFolder(QStringLiteral("Файлы (*.*)"), QStringLiteral("*.*"), folder);
    listed.sort();
    EXPECT_EQ(listed, QStringList({"README", "logo", "pic.png"}));
    EXPECT_EQ(filters, QStringList{"Файлы (*.*)"});
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, folder + "/logo");
}
