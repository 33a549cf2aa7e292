#include "app/TForm1.h"
#include "window_bench.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolButton>
#include <gtest/gtest.h>

// The main window's controls against the command table as the system defines it: toolbar
// hints, menu captions (byte for byte), order, separators, hidden controls, handlers.

namespace {

struct Row {
    const char* title;
    bool visible;
};
struct Control {
    const char* where; // "Panel1", a menu path "Файл > Создать", or "PopupMenu1"
    const char* text;  // hint or caption; "-" for a separator
    const char* handler;
    bool visible;
};

// clang-format off
const std::vector<Row> expectedMenus{
    {"Файл", true},
    {"Правка", true},
    {"Вставить", true},
    {"Вид", true},
    {"Компиляция", false},
    {"Cкрипт", true},
    {"Запуск", true},
    {"Сборка", true},
    {"Утилиты", true},
    {"Настройка", true},
    {"О программе", true},
};
const std::vector<Control> expectedControls{
    {"Panel1", "Открыть", "SpeedButton17Click", true},
    {"Panel1", "Открыть", "SpeedButton4Click", true},
    {"Panel1", "Сохранить", "SpeedButton7Click", true},
    {"Panel1", "Сохранить как", "BitBtn5Click", true},
    {"Panel1", "Параметры", "SpeedButton8Click", true},
    {"Panel1", "Компилировать sh - скриптом", "BitBtn2Click", true},
    {"Panel1", "Компилировать FX - код с помощью скриптового файла", "BitBtn3Click", true},
    {"Panel1", "Запуск java - class с (sh - скриптом) ", "SpeedButton15Click", true},
    {"Panel1", "Собрать jar файл", "SpeedButton3Click", true},
    {"Panel1", "Добавить в jar файл", "SpeedButton18Click", true},
    {"Panel1", "Создать Манифест", "SpeedButton19Click", true},
    {"Panel1", "Компилировать и запустить", "SpeedButton6Click", false},
    {"Panel1", "Компилировать", "SpeedButton2Click", false},
    {"Panel1", "Компилировать FX - код", "BitBtn8Click", false},
    {"Panel1", "Запуск java - class с (sh - скриптом) ", "SpeedButton16Click", false},
    {"Panel1", "Запуск class файла", "SpeedButton1Click", false},
    {"Panel1", "Запуск swing файла", "BitBtn6Click", false},
    {"Panel1", "Запуск FX файла", "BitBtn7Click", false},
    {"Panel1", "Запуск jar файла", "SpeedButton5Click", false},
    {"Panel1", "Запуск java Applet-а", "SpeedButton13Click", false},
    {"Panel1", "Увеличить шрифт", "Button2Click", false},
    {"Panel1", "Уменьшить шрифт", "Button3Click", false},
    {"Panel1", "Компилировать FX - код с помощью скриптового файла", "BitBtn4Click", false},
    {"Panel1", "Компилировать java Applet", "SpeedButton14Click", false},
    {"Файл", "Создать", "", true},
    {"Файл > Создать", "Шаблон (Сумма двух целых чисел)", "MenuItem84Click", true},
    {"Файл > Создать", "Шаблон консольного приложения", "MenuItem10Click", true},
    {"Файл > Создать", "Шаблон оконного приложения", "MenuItem11Click", true},
    {"Файл > Создать", "Шаблон приложения FX", "MenuItem45Click", true},
    {"Файл > Создать", "Шаблон приложения input/output", "MenuItem46Click", true},
    {"Файл > Создать", "Шаблон приложения Applet", "MenuItem47Click", true},
    {"Файл > Создать", "Шаблоны проектов", "MenuItem63Click", true},
    {"Файл", "Шаблоны проектов", "MenuItem63Click", true},
    {"Файл", "Открыть", "SpeedButton4Click", true},
    {"Файл", "Сохранить", "SpeedButton7Click", true},
    {"Файл", "Сохранить как", "BitBtn5Click", true},
    {"Файл", "Закрыть", "MenuItem9Click", true},
    {"Правка", "Отменить", "MenuItem51Click", true},
    {"Правка", "Вернуть", "MenuItem52Click", true},
    {"Правка", "Вырезать", "MenuItem1Click", true},
    {"Правка", "Копировать", "MenuItem2Click", true},
    {"Правка", "Вставить", "MenuItem3Click", true},
    {"Правка", "Удалить", "MenuItem61Click", true},
    {"Правка", "Выделить все", "MenuItem62Click", true},
    {"Правка", "-", "", true},
    {"Правка", "Найти…", "MainMenu1_Edit_FindClick", true},
    {"Правка", "Заменить…", "MainMenu1_Edit_ReplaceClick", true},
    {"Правка", "Перейти к строке…", "MainMenu1_Edit_GoToLineClick", true},
    {"Вставить", "(/* ... */) Многострочный комментарий", "MenuItem99Click", true},
    {"Вставить", "import java.util.Scanner;", "MenuItem80Click", true},
    {"Вставить", "import java.util.ArrayList;", "MenuItem95Click", true},
    {"Вставить", "-", "", true},
    {"Вставить", "class{}", "MenuItem82Click", true},
    {"Вставить", "-", "", true},
    {"Вставить", "main()", "MenuItem79Click", true},
    {"Вставить", "-", "", true},
    {"Вставить", "Scanner s = new Scanner(System.in);", "MenuItem81Click", true},
    {"Вставить", "System.out.println(\"", "MenuItem83Click", true},
    {"Вставить", "-", "", true},
    {"Вставить", "if", "MenuItem85Click", true},
    {"Вставить", "if/else", "MenuItem86Click", true},
    {"Вставить", "if/elseif", "MenuItem87Click", true},
    {"Вставить", "switch/case", "MenuItem88Click", true},
    {"Вставить", "-", "", true},
    {"Вставить", "for", "MenuItem89Click", true},
    {"Вставить", "while", "MenuItem90Click", true},
    {"Вставить", "do...while", "MenuItem91Click", true},
    {"Вставить", "-", "", true},
    {"Вставить", "int[] nums2 = new int[5];", "MenuItem92Click", true},
    {"Вставить", "int[] nums = new int[] { 1, 2, 3, 5 };", "MenuItem93Click", true},
    {"Вставить", "int[][][] nums3 = new int[2][3][4];", "MenuItem94Click", true},
    {"Вставить", "-", "", true},
    {"Вставить", "ArrayList<String> people = new ArrayList...", "MenuItem96Click", true},
    {"Вставить", "-", "", true},
    {"Вставить", "StringBuffer strBuffer = new StringBuffer...", "MenuItem97Click", true},
    {"Вид", "Окно вывода", "MenuItem43Click", true},
    {"Вид", "Input Output", "MenuItem44Click", true},
    {"Компиляция", "Компилировать", "SpeedButton2Click", true},
    {"Компиляция", "Компилировать и запустить", "SpeedButton6Click", true},
    {"Компиляция", "Компилировать FX - код", "BitBtn8Click", true},
    {"Компиляция", "Компилировать java Applet", "SpeedButton14Click", true},
    {"Cкрипт", "Компилировать с помощью скриптового файла", "BitBtn2Click", true},
    {"Cкрипт", "Компилировать JavaFX - код с помощью скриптового файла", "BitBtn3Click", true},
    {"Cкрипт", "Компилировать (использовать java8) с помощью скриптового файла", "MenuItem101Click", true},
    {"Запуск", "Запуск java - class - а (sh - скриптом) ", "SpeedButton15Click", true},
    {"Запуск", "Запуск javafx - class - а (sh - скриптом) ", "SpeedButton16Click", true},
    {"Запуск", "Запуск java8 - class - а (sh - скриптом) ", "MenuItem102Click", true},
    {"Запуск", "Запуск", "SpeedButton1Click", false},
    {"Запуск", "Запуск swing файла", "BitBtn6Click", false},
    {"Запуск", "Запуск FX файла", "BitBtn7Click", false},
    {"Запуск", "Запуск jar файла", "SpeedButton5Click", true},
    {"Запуск", "Запуск java Applet-а (только для java8)", "SpeedButton13Click", true},
    {"Сборка", "Собрать jar файл", "SpeedButton3Click", true},
    {"Сборка", "Добавить в jar архив", "BitBtn1Click", true},
    {"Сборка", "-", "", true},
    {"Сборка", "Создать Манифест", "SpeedButton19Click", true},
    {"Сборка", "Cоздать файл настроек (init.ini) для запуска", "MenuItem77Click", true},
    {"Сборка", "Cоздать файл настроек(+FX) (init.ini) для запуска", "MenuItem109Click", true},
    {"Сборка", "Скопировать файл (Запуск) в папку с программой", "MenuItem78Click", true},
    {"Сборка", "Скопировать файл (Запуск (FX)) в папку с программой", "MenuItem110Click", true},
    {"Сборка", "-", "", true},
    {"Сборка", "Узнать необходимые модули (jdeps)", "MenuItem100Click", true},
    {"Сборка", "-", "", true},
    {"Сборка", "Мастер создания runtime", "MenuItem107Click", true},
    {"Утилиты", "Экспорт в html", "MenuItem75Click", true},
    {"Утилиты", "Преобразовать cp1251  в  utf8 ", "MenuItem30Click", true},
    {"Утилиты", "Увеличить шрифт", "Button2Click", true},
    {"Утилиты", "Уменьшить шрифт", "Button3Click", true},
    {"Утилиты", "JSHELL", "MenuItem50Click", true},
    {"Настройка", "Параметры", "SpeedButton8Click", true},
    {"Настройка", "Создать ярлык для запуска", "MenuItem74Click", true},
    {"Настройка", "Список ключевых слов", "MenuItem41Click", true},
    {"О программе", "Шпаргалка по базовой Java-технологии", "MenuItem98Click", true},
    {"О программе", "Команды jlink", "MenuItem105Click", true},
    {"О программе", "-", "", true},
    {"О программе", "О программе Varmo", "MenuItem26Click", true},
    {"О программе", "Автор", "MenuItem27Click", true},
    {"PopupMenu1", "Вырезать", "MenuItem1Click", true},
    {"PopupMenu1", "Копировать", "MenuItem2Click", true},
    {"PopupMenu1", "Вставить", "MenuItem3Click", true},
    {"PopupMenu1", "Удалить", "MenuItem61Click", true},
    {"PopupMenu1", "Выделить все", "MenuItem62Click", true},
    {"PopupMenu1", "-", "", true},
    {"PopupMenu1", "Повторить", "MenuItem52Click", true},
    {"PopupMenu1", "Отменить", "MenuItem51Click", true},
    {"PopupMenu1", "-", "", true},
    {"PopupMenu1", "Компилировать sh - скриптом", "BitBtn2Click", true},
    {"PopupMenu1", "Запуск class файла", "SpeedButton1Click", false},
    {"PopupMenu1", "Запуск java - class с (sh - скриптом) ", "SpeedButton15Click", true},
    {"PopupMenu1", "-", "", true},
    {"PopupMenu1", "  Компилировать JavaFX - код с помощью скриптового файла", "BitBtn3Click", true},
    {"PopupMenu1", "Запуск JavaFX - class - а (sh - скриптом) ", "SpeedButton16Click", true},
    {"PopupMenu1", "-", "", true},
    {"PopupMenu1", "Компилировать (java8) sh - скриптом", "MenuItem101Click", true},
    {"PopupMenu1", "Запуск java8 - class с (sh - скриптом) ", "MenuItem102Click", true},
    {"PopupMenu1", "-", "", true},
    {"PopupMenu1", "Преобразовать cp1251  в  utf8 ", "MenuItem19Click", true},
    {"PopupMenu1", "Остановить программу при закрытии", "MenuItem29Click", true},
    {"PopupMenu1", "-", "", true},
    {"PopupMenu1", "Увеличить шрифт", "Button2Click", true},
    {"PopupMenu1", "Уменьшить шрифт", "Button3Click", true},
};
// clang-format on

std::string row_text(const QString& where, const QString& text, const QString& handler,
                     bool visible) {
    return QStringLiteral("%1 | [%2] | %3 | %4")
        .arg(where, text, handler, visible ? QStringLiteral("shown") : QStringLiteral("hidden"))
        .toStdString();
}

std::vector<std::string> expected_rows() {
    std::vector<std::string> out;
    for (const Control& c : expectedControls)
        out.push_back(row_text(QString::fromUtf8(c.where), QString::fromUtf8(c.text),
                               QString::fromUtf8(c.handler), c.visible));
    return out;
}

QString handler_of(const QAction* a) {
    return a->property("handler").toString();
}

void walk_menu(const QMenu* menu, const QString& where, std::vector<std::string>& out) {
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            out.push_back(row_text(where, QStringLiteral("-"), QString(), a->isVisible()));
        } else if (const QMenu* sub = a->menu()) {
            out.push_back(row_text(where, sub->title(), QString(), a->isVisible()));
            walk_menu(sub, where + QStringLiteral(" > ") + sub->title(), out);
        } else {
            out.push_back(row_text(where, a->text(), handler_of(a), a->isVisible()));
        }
    }
}

QList<QToolButton*> toolbar_buttons(TForm1& form) {
    QList<QToolButton*> out;
    QLayout* layout = form.findChild<QWidget*>(QStringLiteral("Panel1"))->layout();
    for (int i = 0; i < layout->count(); ++i)
        if (auto* b = qobject_cast<QToolButton*>(layout->itemAt(i)->widget()))
            out << b;
    return out;
}

std::vector<std::string> built_rows(TForm1& form) {
    std::vector<std::string> out;
    for (const QToolButton* b : toolbar_buttons(form))
        out.push_back(row_text(QStringLiteral("Panel1"), b->toolTip(),
                               handler_of(b->defaultAction()), !b->isHidden()));
    for (const QAction* top : form.menuBar()->actions())
        walk_menu(top->menu(), top->menu()->title(), out);
    walk_menu(form.findChild<QMenu*>(QStringLiteral("PopupMenu1")), QStringLiteral("PopupMenu1"),
              out);
    return out;
}

TEST(CommandTable, ControlsMatchTheSystemsTable) {
    WindowBench w;
    EXPECT_EQ(built_rows(w.form), expected_rows());

    std::vector<std::string> menus, expected;
    for (const QAction* top : w.form.menuBar()->actions())
        menus.push_back(row_text(QString(), top->text(), QString(), top->isVisible()));
    for (const Row& r : expectedMenus)
        expected.push_back(row_text(QString(), QString::fromUtf8(r.title), QString(), r.visible));
    EXPECT_EQ(menus, expected);
}

TEST(CommandTable, CaptionsAreExactBytes) {
    // The Latin "C" of two captions and the blanks inside and at the end are part of them.
    WindowBench w;
    const auto* script = w.form.findChild<QMenu*>(QStringLiteral("MenuItem22"));
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->title().toUtf8(), QByteArray("C\xd0\xba\xd1\x80\xd0\xb8\xd0\xbf\xd1\x82"));
    EXPECT_EQ(w.command("MenuItem77")->text().toUtf8().left(1), QByteArray("C"));
    EXPECT_EQ(w.command("MenuItem30")->text(), QStringLiteral("Преобразовать cp1251  в  utf8 "));
    EXPECT_EQ(w.command("SpeedButton15")->toolTip(),
              QStringLiteral("Запуск java - class с (sh - скриптом) "));
    EXPECT_EQ(w.command("MenuItem106")->text(),
              QStringLiteral("  Компилировать JavaFX - код с помощью скриптового файла"));
}

TEST(CommandTable, ToolbarButtonsHaveTheirOwnNamesIconsAndSize) {
    WindowBench w;
    QSet<qint64> images;
    int visible = 0;
    for (QToolButton* b : toolbar_buttons(w.form)) {
        // A toolbar button is named after the control whose handler it runs.
        EXPECT_EQ(b->objectName() + QStringLiteral("Click"), handler_of(b->defaultAction()));
        EXPECT_EQ(b->size(), QSize(30, 30)) << b->objectName().toStdString();
        if (b->isHidden())
            continue;
        ++visible;
        const QImage image = b->icon().pixmap(24, 24).toImage();
        ASSERT_FALSE(image.isNull()) << b->objectName().toStdString();
        images.insert(qHashBits(image.constBits(), size_t(image.sizeInBytes())));
    }
    EXPECT_EQ(visible, 11);
    EXPECT_EQ(images.size(), 11) << "every visible button has an icon of its own";
    auto* fplus = w.form.findChild<QToolButton*>(QStringLiteral("Button2"));
    ASSERT_NE(fplus, nullptr);
    EXPECT_EQ(fplus->text(), QStringLiteral("F+"));
    EXPECT_EQ(fplus->toolTip(), QStringLiteral("Увеличить шрифт"));
}

TEST(CommandTable, ShortcutsAndCheckMarks) {
    // Every key of the program is checked against the editor's own in the key table test.
    WindowBench w;
    QStringList shortcuts, checks;
    for (const QAction* a : w.form.findChildren<QAction*>()) {
        if (a->objectName().isEmpty())
            continue;
        if (!a->shortcut().isEmpty())
            shortcuts << a->objectName() + QLatin1Char('=') +
                             QString::number(a->shortcut()[0].toCombined());
        if (a->isCheckable())
            checks << a->objectName() + QLatin1Char('=') + QString::number(a->isChecked());
    }
    shortcuts.sort();
    checks.sort();
    const auto key = [](QKeyCombination k) { return QString::number(k.toCombined()); };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    QStringList expected{
        QStringLiteral("MainMenu1_Edit_Find=") + key(ctrl | Qt::Key_F),
        QStringLiteral("MainMenu1_Edit_GoToLine=") + key(ctrl | Qt::Key_G),
        QStringLiteral("MainMenu1_Edit_Replace=") + key(ctrl | Qt::Key_H),
        QStringLiteral("MainMenu1_File_Open=") + key(ctrl | Qt::Key_O),
        QStringLiteral("MainMenu1_File_Save=") + key(ctrl | Qt::Key_S),
        QStringLiteral("MainMenu1_File_SaveAs=") + key(ctrl | Qt::ShiftModifier | Qt::Key_S),
        QStringLiteral("MainMenu1_Utilities_FontLarger=") +
            key(ctrl | Qt::KeypadModifier | Qt::Key_Plus),
        QStringLiteral("MainMenu1_Utilities_FontSmaller=") +
            key(ctrl | Qt::KeypadModifier | Qt::Key_Minus),
        QStringLiteral("MenuItem1=") + key(ctrl | Qt::Key_X),
        QStringLiteral("MenuItem2=") + key(ctrl | Qt::Key_C),
        QStringLiteral("MenuItem3=") + key(ctrl | Qt::Key_V),
        QStringLiteral("MenuItem33=") + key(QKeyCombination(Qt::Key_F9)),
        QStringLiteral("MenuItem51=") + key(ctrl | Qt::Key_Z),
        QStringLiteral("MenuItem52=") + key(ctrl | Qt::Key_Y),
        QStringLiteral("MenuItem62=") + key(ctrl | Qt::Key_A),
        QStringLiteral("MenuItem98=") + key(QKeyCombination(Qt::Key_F1)),
    };
    expected.sort();
    EXPECT_EQ(shortcuts, expected);
    EXPECT_EQ(checks,
              (QStringList{QStringLiteral("MenuItem43=1"), QStringLiteral("MenuItem44=0")}));
    EXPECT_EQ(w.command("MainMenu1_Utilities_FontLarger")->text(),
              QStringLiteral("Увеличить шрифт"));
    // A key beside an item leaves its caption as it is.
    EXPECT_EQ(w.command("MainMenu1_File_Save")->text(), QStringLiteral("Сохранить"));
}

TEST(CommandTable, ObjectNamesAreUniqueAndItemsKeepTheirSystemNames) {
    WindowBench w;
    QStringList actions, widgets;
    for (const QAction* a : w.form.findChildren<QAction*>())
        if (!a->objectName().isEmpty())
            actions << a->objectName();
    for (const QWidget* x : w.form.findChildren<QWidget*>())
        if (!x->objectName().isEmpty() && !x->objectName().startsWith(QLatin1String("qt_")))
            widgets << x->objectName();
    EXPECT_EQ(QSet<QString>(actions.begin(), actions.end()).size(), actions.size());
    EXPECT_EQ(QSet<QString>(widgets.begin(), widgets.end()).size(), widgets.size());
    // Items whose handler carries their own name keep it.
    for (const char* name : {"MenuItem9", "MenuItem29", "MenuItem43", "MenuItem44", "MenuItem77",
                             "MenuItem107", "MenuItem19", "SpeedButton3", "BitBtn2"}) {
        const QAction* a = w.command(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(handler_of(a), QString::fromLatin1(name) + QStringLiteral("Click"));
    }
}

TEST(CommandTable, EveryControlRunsItsHandler) {
    WindowBench w;
    // The window runs these itself (their behaviour is tested with the window).
    const QSet<QString> own = {QStringLiteral("SpeedButton8Click"),
                               QStringLiteral("MenuItem43Click"),
                               QStringLiteral("MenuItem44Click"),
                               QStringLiteral("SpeedButton9Click"),
                               QStringLiteral("SpeedButton10Click"),
                               QStringLiteral("MainMenu1_Edit_FindClick"),
                               QStringLiteral("MainMenu1_Edit_ReplaceClick")};
    RecordingHandlers handlers;
    for (const Control& c : expectedControls)
        if (*c.handler && !own.contains(QString::fromUtf8(c.handler)))
            handlers.add(QString::fromUtf8(c.handler));
    w.form.attach(w.bench, handlers.map);

    int triggered = 0;
    for (QAction* a : w.form.findChildren<QAction*>()) {
        const QString handler = handler_of(a);
        if (handler.isEmpty() || own.contains(handler) || !handlers.map.contains(handler))
            continue;
        // Hidden actions cannot be triggered; shown for a moment, they must be connected too.
        const bool hidden = !a->isVisible();
        a->setVisible(true);
        ASSERT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        handlers.ran.clear();
        a->trigger();
        a->setVisible(!hidden);
        EXPECT_EQ(handlers.ran, QStringList{handler}) << a->objectName().toStdString();
        ++triggered;
    }
    EXPECT_GT(triggered, 100);
}

TEST(CommandTable, ControlsWithoutHandlerAreDisabled) {
    WindowBench w;
    w.form.attach(w.bench, HandlerMap{});
    QStringList enabled;
    for (const QAction* a : w.form.findChildren<QAction*>())
        if (!handler_of(a).isEmpty() && a->isEnabled())
            enabled << a->objectName();
    enabled.sort();
    // Only the view menu's two items and the find bar's work without any command class and
    // secondary window.
    EXPECT_EQ(enabled, (QStringList{QStringLiteral("MainMenu1_Edit_Find"),
                                    QStringLiteral("MainMenu1_Edit_Replace"),
                                    QStringLiteral("MenuItem43"), QStringLiteral("MenuItem44")}));
    EXPECT_FALSE(w.form.findChild<QToolButton*>(QStringLiteral("SpeedButton4"))->isEnabled());
}

TEST(CommandTable, AccessibleNamesAreCaptionsAndHints) {
    WindowBench w;
    for (QToolButton* b : w.form.findChildren<QToolButton*>()) {
        if (!b->defaultAction())
            continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(b);
        ASSERT_NE(iface, nullptr);
        const QString expected = b->parentWidget()->objectName() == QLatin1String("Panel1")
                                     ? b->toolTip()
                                     : b->accessibleName();
        EXPECT_EQ(iface->text(QAccessible::Name), expected) << b->objectName().toStdString();
        EXPECT_FALSE(expected.isEmpty()) << b->objectName().toStdString();
    }
    for (QMenu* menu : w.form.findChildren<QMenu*>()) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
        ASSERT_NE(iface, nullptr);
        int items = 0;
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface* item = iface->child(i);
            if (item->role() == QAccessible::Separator)
                continue;
            const QAction* a = menu->actions().value(i);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(item->text(QAccessible::Name), a->text());
            ++items;
        }
        EXPECT_GT(items, 0) << menu->objectName().toStdString();
    }
}

} // namespace
