/*
 * These tests build the main window through WindowBench and compare what it built against fixed
 * tables and against command_table(). ControlsMatchTheSystemsTable flattens both sides into one
 * string per control, in the form "where | [text] | handler | shown/hidden | look". A single
 * EXPECT_EQ over the two vectors then reports any change of order, caption, handler, visibility or
 * look. The other tests read command_table() and the built QActions for other rules: the default
 * item, icons, shortcuts and check marks, unique object names, handler wiring by bind_commands,
 * disabling when no handler is bound, and accessible names. The handler a control runs is read
 * from the "handler" dynamic property of its QAction, and each test builds its own WindowBench.
 */
#include "app/TForm1.h"
#include "app/command_binder.h"
#include "app/command_table.h"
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

// One top-level menu bar entry, compared by position with menuBar()->actions(); visible is the bar
// action's own visibility, not that of the items inside it.
struct Row {
    const char* title;
    bool visible;
};
// One expected row. The order of expectedControls must match built_rows: toolbar buttons in layout
// order, then each menu bar menu depth first, with a submenu's row just before its children, then
// PopupMenu1.
struct Control {
    const char* where; // "Panel1", a menu path "Файл > Создать", or "PopupMenu1"
    const char* text;  // hint or caption; "-" for a separator
    // Separators and submenu rows carry a default HandlerId; its text must equal the empty handler
    // column that walk_menu writes for them.
    HandlerId handler;
    // For toolbar buttons this is the button's own hidden flag, and for menu entries it is the
    // action's visibility.
    bool visible;
    // Menu items: "default" for the menu's default item, "image" for an item with a menu image,
    // empty for a plain item.
    const char* look = "";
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
// Hidden toolbar buttons stay in the list because toolbar_buttons does not filter them. One
// handler can appear on several rows, for example in the toolbar, a main menu and the popup.
// Captions must keep every blank and letter exactly, since the brackets in row_text make leading
// and trailing spaces part of the compared string.
const std::vector<Control> expectedControls{
    {"Panel1", "Открыть", cmd::SpeedButton17Click, true},
    {"Panel1", "Открыть", cmd::SpeedButton4Click, true},
    {"Panel1", "Сохранить", cmd::SpeedButton7Click, true},
    {"Panel1", "Сохранить как", cmd::BitBtn5Click, true},
    {"Panel1", "Параметры", cmd::SpeedButton8Click, true},
    {"Panel1", "Компилировать sh - скриптом", cmd::BitBtn2Click, true},
    {"Panel1", "Компилировать FX - код с помощью скриптового файла", cmd::BitBtn3Click, true},
    {"Panel1", "Запуск java - class с (sh - скриптом) ", cmd::SpeedButton15Click, true},
    {"Panel1", "Собрать jar файл", cmd::SpeedButton3Click, true},
    {"Panel1", "Добавить в jar файл", cmd::SpeedButton18Click, true},
    {"Panel1", "Создать Манифест", cmd::SpeedButton19Click, true},
    {"Panel1", "Компилировать и запустить", cmd::SpeedButton6Click, false},
    {"Panel1", "Компилировать", cmd::SpeedButton2Click, false},
    {"Panel1", "Компилировать FX - код", cmd::BitBtn8Click, false},
    {"Panel1", "Запуск java - class с (sh - скриптом) ", cmd::SpeedButton16Click, false},
    {"Panel1", "Запуск class файла", cmd::SpeedButton1Click, false},
    {"Panel1", "Запуск swing файла", cmd::BitBtn6Click, false},
    {"Panel1", "Запуск FX файла", cmd::BitBtn7Click, false},
    {"Panel1", "Запуск jar файла", cmd::SpeedButton5Click, false},
    {"Panel1", "Запуск java Applet-а", cmd::SpeedButton13Click, false},
    {"Panel1", "Увеличить шрифт", cmd::Button2Click, false},
    {"Panel1", "Уменьшить шрифт", cmd::Button3Click, false},
    {"Panel1", "Компилировать FX - код с помощью скриптового файла", cmd::BitBtn4Click, false},
    {"Panel1", "Компилировать java Applet", cmd::SpeedButton14Click, false},
    {"Файл", "Создать", HandlerId{}, true},
    {"Файл > Создать", "Шаблон (Сумма двух целых чисел)", cmd::MenuItem84Click, true},
    {"Файл > Создать", "Шаблон консольного приложения", cmd::MenuItem10Click, true},
    {"Файл > Создать", "Шаблон оконного приложения", cmd::MenuItem11Click, true},
    {"Файл > Создать", "Шаблон приложения FX", cmd::MenuItem45Click, true},
    {"Файл > Создать", "Шаблон приложения input/output", cmd::MenuItem46Click, true},
    {"Файл > Создать", "Шаблон приложения Applet", cmd::MenuItem47Click, true},
    {"Файл > Создать", "Шаблоны проектов", cmd::MenuItem63Click, true},
    {"Файл", "Шаблоны проектов", cmd::MenuItem63Click, true},
    {"Файл", "Открыть", cmd::SpeedButton4Click, true},
    {"Файл", "Сохранить", cmd::SpeedButton7Click, true},
    {"Файл", "Сохранить как", cmd::BitBtn5Click, true},
    {"Файл", "Закрыть", cmd::MenuItem9Click, true},
    {"Правка", "Отменить", cmd::MenuItem51Click, true},
    {"Правка", "Вернуть", cmd::MenuItem52Click, true},
    {"Правка", "Вырезать", cmd::MenuItem1Click, true},
    {"Правка", "Копировать", cmd::MenuItem2Click, true},
    {"Правка", "Вставить", cmd::MenuItem3Click, true},
    {"Правка", "Удалить", cmd::MenuItem61Click, true},
    {"Правка", "Выделить все", cmd::MenuItem62Click, true},
    {"Правка", "-", HandlerId{}, true},
    {"Правка", "Найти…", cmd::MainMenu1_Edit_FindClick, true},
    {"Правка", "Заменить…", cmd::MainMenu1_Edit_ReplaceClick, true},
    {"Правка", "Перейти к строке…", cmd::MainMenu1_Edit_GoToLineClick, true},
    {"Правка", "Выровнять код", cmd::MainMenu1_Edit_ReindentClick, true},
    {"Правка", "Объяснить ошибку", cmd::MainMenu1_Edit_ExplainClick, true},
    {"Вставить", "(/* ... */) Многострочный комментарий", cmd::MenuItem99Click, true, "image"},
    {"Вставить", "import java.util.Scanner;", cmd::MenuItem80Click, true, "image"},
    {"Вставить", "import java.util.ArrayList;", cmd::MenuItem95Click, true, "image"},
    {"Вставить", "-", HandlerId{}, true},
    {"Вставить", "class{}", cmd::MenuItem82Click, true, "image"},
    {"Вставить", "-", HandlerId{}, true},
    {"Вставить", "main()", cmd::MenuItem79Click, true, "image"},
    {"Вставить", "-", HandlerId{}, true},
    {"Вставить", "Scanner s = new Scanner(System.in);", cmd::MenuItem81Click, true, "image"},
    {"Вставить", "System.out.println(\"", cmd::MenuItem83Click, true, "image"},
    {"Вставить", "-", HandlerId{}, true},
    {"Вставить", "if", cmd::MenuItem85Click, true, "image"},
    {"Вставить", "if/else", cmd::MenuItem86Click, true, "image"},
    {"Вставить", "if/elseif", cmd::MenuItem87Click, true, "image"},
    {"Вставить", "switch/case", cmd::MenuItem88Click, true, "image"},
    {"Вставить", "-", HandlerId{}, true},
    {"Вставить", "for", cmd::MenuItem89Click, true, "image"},
    {"Вставить", "while", cmd::MenuItem90Click, true, "image"},
    {"Вставить", "do...while", cmd::MenuItem91Click, true, "image"},
    {"Вставить", "-", HandlerId{}, true},
    {"Вставить", "int[] nums2 = new int[5];", cmd::MenuItem92Click, true, "image"},
    {"Вставить", "int[] nums = new int[] { 1, 2, 3, 5 };", cmd::MenuItem93Click, true, "image"},
    {"Вставить", "int[][][] nums3 = new int[2][3][4];", cmd::MenuItem94Click, true, "image"},
    {"Вставить", "-", HandlerId{}, true},
    {"Вставить", "ArrayList<String> people = new ArrayList...", cmd::MenuItem96Click, true, "image"},
    {"Вставить", "-", HandlerId{}, true},
    {"Вставить", "StringBuffer strBuffer = new StringBuffer...", cmd::MenuItem97Click, true, "image"},
    {"Вид", "Окно вывода", cmd::MenuItem43Click, true},
    {"Вид", "Input Output", cmd::MenuItem44Click, true},
    {"Компиляция", "Компилировать", cmd::SpeedButton2Click, true},
    {"Компиляция", "Компилировать и запустить", cmd::SpeedButton6Click, true},
    {"Компиляция", "Компилировать FX - код", cmd::BitBtn8Click, true},
    {"Компиляция", "Компилировать java Applet", cmd::SpeedButton14Click, true},
    {"Cкрипт", "Компилировать с помощью скриптового файла", cmd::BitBtn2Click, true},
    {"Cкрипт", "Компилировать JavaFX - код с помощью скриптового файла", cmd::BitBtn3Click, true},
    {"Cкрипт", "Компилировать (использовать java8) с помощью скриптового файла", cmd::MenuItem101Click, true},
    {"Запуск", "Запуск java - class - а (sh - скриптом) ", cmd::SpeedButton15Click, true},
    {"Запуск", "Запуск javafx - class - а (sh - скриптом) ", cmd::SpeedButton16Click, true},
    {"Запуск", "Запуск java8 - class - а (sh - скриптом) ", cmd::MenuItem102Click, true},
    {"Запуск", "Запуск", cmd::SpeedButton1Click, false},
    {"Запуск", "Запуск swing файла", cmd::BitBtn6Click, false},
    {"Запуск", "Запуск FX файла", cmd::BitBtn7Click, false},
    {"Запуск", "Запуск jar файла", cmd::SpeedButton5Click, true},
    {"Запуск", "Запуск java Applet-а (только для java8)", cmd::SpeedButton13Click, true},
    {"Запуск", "-", HandlerId{}, true},
    {"Запуск", "Отладка", HandlerId{}, true},
    {"Запуск > Отладка", "Точка останова", cmd::MainMenu1_Debug_BreakpointClick, true},
    {"Запуск > Отладка", "Начать отладку", cmd::MainMenu1_Debug_StartClick, true},
    {"Запуск > Отладка", "Шаг с заходом", cmd::MainMenu1_Debug_StepIntoClick, true},
    {"Запуск > Отладка", "Шаг с обходом", cmd::MainMenu1_Debug_StepOverClick, true},
    {"Запуск > Отладка", "Шаг с выходом", cmd::MainMenu1_Debug_StepOutClick, true},
    {"Запуск > Отладка", "Шаг назад", cmd::MainMenu1_Debug_StepBackClick, true},
    {"Запуск > Отладка", "Шаг вперёд", cmd::MainMenu1_Debug_StepForwardClick, true},
    {"Запуск > Отладка", "Пауза", cmd::MainMenu1_Debug_PauseClick, true},
    {"Запуск > Отладка", "Завершить отладку", cmd::MainMenu1_Debug_EndClick, true},
    {"Сборка", "Собрать jar файл", cmd::SpeedButton3Click, true},
    {"Сборка", "Добавить в jar архив", cmd::BitBtn1Click, true},
    {"Сборка", "-", HandlerId{}, true},
    {"Сборка", "Создать Манифест", cmd::SpeedButton19Click, true},
    {"Сборка", "Cоздать файл настроек (init.ini) для запуска", cmd::MenuItem77Click, true},
    {"Сборка", "Cоздать файл настроек(+FX) (init.ini) для запуска", cmd::MenuItem109Click, true},
    {"Сборка", "Скопировать файл (Запуск) в папку с программой", cmd::MenuItem78Click, true},
    {"Сборка", "Скопировать файл (Запуск (FX)) в папку с программой", cmd::MenuItem110Click, true},
    {"Сборка", "-", HandlerId{}, true},
    {"Сборка", "Узнать необходимые модули (jdeps)", cmd::MenuItem100Click, true},
    {"Сборка", "-", HandlerId{}, true},
    {"Сборка", "Мастер создания runtime", cmd::MenuItem107Click, true},
    {"Утилиты", "Экспорт в html", cmd::MenuItem75Click, true},
    {"Утилиты", "Преобразовать cp1251  в  utf8 ", cmd::MenuItem30Click, true},
    {"Утилиты", "Увеличить шрифт", cmd::Button2Click, true},
    {"Утилиты", "Уменьшить шрифт", cmd::Button3Click, true},
    {"Утилиты", "JSHELL", cmd::MenuItem50Click, true},
    {"Настройка", "Параметры", cmd::SpeedButton8Click, true},
    {"Настройка", "Создать ярлык для запуска", cmd::MenuItem74Click, true, "default"},
    {"Настройка", "Список ключевых слов", cmd::MenuItem41Click, true},
    {"О программе", "Шпаргалка по базовой Java-технологии", cmd::MenuItem98Click, true},
    {"О программе", "Команды jlink", cmd::MenuItem105Click, true},
    {"О программе", "-", HandlerId{}, true},
    {"О программе", "О программе Varmo", cmd::MenuItem26Click, true},
    {"О программе", "Автор", cmd::MenuItem27Click, true},
    {"PopupMenu1", "Вырезать", cmd::MenuItem1Click, true},
    {"PopupMenu1", "Копировать", cmd::MenuItem2Click, true},
    {"PopupMenu1", "Вставить", cmd::MenuItem3Click, true},
    {"PopupMenu1", "Удалить", cmd::MenuItem61Click, true},
    {"PopupMenu1", "Выделить все", cmd::MenuItem62Click, true},
    {"PopupMenu1", "-", HandlerId{}, true},
    {"PopupMenu1", "Повторить", cmd::MenuItem52Click, true},
    {"PopupMenu1", "Отменить", cmd::MenuItem51Click, true},
    {"PopupMenu1", "-", HandlerId{}, true},
    {"PopupMenu1", "Компилировать sh - скриптом", cmd::BitBtn2Click, true},
    {"PopupMenu1", "Запуск class файла", cmd::SpeedButton1Click, false},
    {"PopupMenu1", "Запуск java - class с (sh - скриптом) ", cmd::SpeedButton15Click, true},
    {"PopupMenu1", "-", HandlerId{}, true},
    {"PopupMenu1", "  Компилировать JavaFX - код с помощью скриптового файла", cmd::BitBtn3Click, true},
    {"PopupMenu1", "Запуск JavaFX - class - а (sh - скриптом) ", cmd::SpeedButton16Click, true},
    {"PopupMenu1", "-", HandlerId{}, true},
    {"PopupMenu1", "Компилировать (java8) sh - скриптом", cmd::MenuItem101Click, true},
    {"PopupMenu1", "Запуск java8 - class с (sh - скриптом) ", cmd::MenuItem102Click, true},
    {"PopupMenu1", "-", HandlerId{}, true},
    {"PopupMenu1", "Преобразовать cp1251  в  utf8 ", cmd::MenuItem19Click, true},
    {"PopupMenu1", "Остановить программу при закрытии", cmd::MenuItem29Click, true},
    {"PopupMenu1", "-", HandlerId{}, true},
    {"PopupMenu1", "Увеличить шрифт", cmd::Button2Click, true},
    {"PopupMenu1", "Уменьшить шрифт", cmd::Button3Click, true},
};
// clang-format on

std::string row_text(const QString& where, const QString& text, const QString& handler,
                     bool visible, const QString& look = QString()) {
    // Builds one comparable row, for example where "Panel1", text "Открыть", handler h and shown
    // give "Panel1 | [Открыть] | h | shown". The brackets make a lost trailing blank visible in a
    // failure message.
    QString row = QStringLiteral("%1 | [%2] | %3 | %4")
                      .arg(where, text, handler,
                           visible ? QStringLiteral("shown") : QStringLiteral("hidden"));
    // The look column is added only when non-empty, so plain items and toolbar buttons have four
    // columns and menu items with a look have five.
    if (!look.isEmpty())
        row += QStringLiteral(" | ") + look;
    return row.toStdString();
}

// where and text are decoded as UTF-8 because they hold Cyrillic. look is decoded as Latin-1,
// which is enough for its ASCII words.
std::vector<std::string> expected_rows() {
    std::vector<std::string> out;
    for (const Control& c : expectedControls)
        out.push_back(row_text(QString::fromUtf8(c.where), QString::fromUtf8(c.text),
                               c.handler.toString(), c.visible, QString::fromLatin1(c.look)));
    return out;
}

// An action without the "handler" property yields an invalid QVariant and so an empty string;
// ControlsWithoutHandlerAreDisabled relies on this to skip such actions.
QString handler_of(const QAction* a) {
    return a->property("handler").toString();
}

// Walks a menu depth first in action order. A submenu is written as one row carrying its title and
// the action's visibility, and its children follow under the path "where > title", which matches
// rows such as "Файл > Создать".
void walk_menu(const QMenu* menu, const QString& where, std::vector<std::string>& out) {
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            // Separators get "-" and no handler, the same marker the expected table uses.
            out.push_back(row_text(where, QStringLiteral("-"), QString(), a->isVisible()));
        } else if (const QMenu* sub = a->menu()) {
            out.push_back(row_text(where, sub->title(), QString(), a->isVisible()));
            walk_menu(sub, where + QStringLiteral(" > ") + sub->title(), out);
        } else {
            // Default is tested before image, so an item that was both would read "default image".
            QStringList look;
            if (menu->defaultAction() == a)
                look << QStringLiteral("default");
            if (!a->icon().isNull())
                look << QStringLiteral("image");
            out.push_back(row_text(where, a->text(), handler_of(a), a->isVisible(),
                                   look.join(QLatin1Char(' '))));
        }
    }
}

// Reads Panel1's layout by index rather than findChildren, so the order is the visual order.
// Layout items that are not QToolButtons, such as spacers, are skipped, and hidden buttons are
// kept.
QList<QToolButton*> toolbar_buttons(TForm1& form) {
    QList<QToolButton*> out;
    QLayout* layout = form.findChild<QWidget*>(QStringLiteral("Panel1"))->layout();
    for (int i = 0; i < layout->count(); ++i)
        if (auto* b = qobject_cast<QToolButton*>(layout->itemAt(i)->widget()))
            out << b;
    return out;
}

// Toolbar rows use the tooltip as their text and !isHidden() for visibility. isHidden reflects
// only the button's own flag, whether or not the window itself is shown.
std::vector<std::string> built_rows(TForm1& form) {
    std::vector<std::string> out;
    for (const QToolButton* b : toolbar_buttons(form))
        out.push_back(row_text(QStringLiteral("Panel1"), b->toolTip(),
                               handler_of(b->defaultAction()), !b->isHidden()));
    // Each top-level action's menu is walked under its own title, so the top action never becomes
    // a row; its visibility is checked separately in the test below.
    for (const QAction* top : form.menuBar()->actions())
        walk_menu(top->menu(), top->menu()->title(), out);
    walk_menu(form.findChild<QMenu*>(QStringLiteral("PopupMenu1")), QStringLiteral("PopupMenu1"),
              out);
    return out;
}

// Checks the whole control table in one comparison, then the menu bar titles and their visibility.
TEST(CommandTable, ControlsMatchTheSystemsTable) {
    WindowBench w;
    EXPECT_EQ(built_rows(w.form), expected_rows());

    // Top-level visibility is compared here because walk_menu never records it. For example,
    // "Компиляция" is hidden in the bar while its items are shown in expectedControls.
    std::vector<std::string> menus, expected;
    for (const QAction* top : w.form.menuBar()->actions())
        menus.push_back(row_text(QString(), top->text(), QString(), top->isVisible()));
    for (const Row& r : expectedMenus)
        expected.push_back(row_text(QString(), QString::fromUtf8(r.title), QString(), r.visible));
    EXPECT_EQ(menus, expected);
}

// Compares captions exactly, down to single letters and blanks, since row comparison alone would
// show a look-alike letter only as an unexplained mismatch.
TEST(CommandTable, CaptionsAreExactBytes) {
    // The Latin "C" of two captions and the blanks inside and at the end are part of them.
    WindowBench w;
    // MenuItem22 is looked up by object name, because the check is on the submenu's title rather
    // than on a command.
    const auto* script = w.form.findChild<QMenu*>(QStringLiteral("MenuItem22"));
    ASSERT_NE(script, nullptr);
    // Compared as raw UTF-8 bytes, so a caption that looks the same but uses a different code
    // point fails.
    EXPECT_EQ(script->title().toUtf8(), QByteArray("C\xd0\xba\xd1\x80\xd0\xb8\xd0\xbf\xd1\x82"));
    // Only the first byte of the caption is checked here.
    EXPECT_EQ(w.command(cmd::MenuItem77)->text().toUtf8().left(1), QByteArray("C"));
    EXPECT_EQ(w.command(cmd::MenuItem30)->text(), QStringLiteral("Преобразовать cp1251  в  utf8 "));
    EXPECT_EQ(w.command(cmd::SpeedButton15)->toolTip(),
              QStringLiteral("Запуск java - class с (sh - скриптом) "));
    // Two leading blanks belong to this caption, matching the PopupMenu1 row with the same text.
    EXPECT_EQ(w.command(cmd::MenuItem106)->text(),
              QStringLiteral("  Компилировать JavaFX - код с помощью скриптового файла"));
}

// Checks that exactly one table entry is marked as a default item, that only the settings menu has
// a default action, and that being the default leaves the accessible name unchanged.
TEST(CommandTable, CreateShortcutIsTheSettingsMenusDefaultItemUnderItsOwnName) {
    WindowBench w;
    QStringList defaults;
    // Collects every entry flagged defaultItem; the expected list has exactly one name, so a
    // second default would fail.
    for (const CommandEntry& entry : command_table())
        if (entry.defaultItem)
            defaults << entry.name.toString();
    EXPECT_EQ(defaults, QStringList{cmd::MenuItem74.toString()});

    auto* settings = w.form.findChild<QMenu*>(cmd::MainMenu1_Settings.toString());
    ASSERT_NE(settings, nullptr);
    QAction* item = w.command(cmd::MenuItem74);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(settings->defaultAction(), item);
    // Every other QMenu of the form, including submenus and PopupMenu1, must have no default
    // action.
    for (const QMenu* menu : w.form.findChildren<QMenu*>()) {
        if (menu != settings) {
            EXPECT_EQ(menu->defaultAction(), nullptr) << menu->objectName().toStdString();
        }
    }

    // Being the default item changes how it is drawn, not what it is called.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(settings);
    ASSERT_NE(iface, nullptr);
    // The accessible child index is taken as the action's position in the menu, which assumes one
    // accessible child per action, separators included.
    const int index = int(settings->actions().indexOf(item));
    ASSERT_GE(index, 0);
    QAccessibleInterface* entry = iface->child(index);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(QAccessible::Name), QStringLiteral("Создать ярлык для запуска"));
    EXPECT_EQ(item->text(), QStringLiteral("Создать ярлык для запуска"));
}

// Checks that the insert menu's items in the table all name one non-empty icon path, that the
// built items all render the same picture, and that no toolbar button uses that picture.
TEST(CommandTable, TheInsertMenusItemsShareOneImageOfTheirOwn) {
    WindowBench w;
    QSet<QString> paths;
    int rows = 0;
    for (const CommandEntry& entry : command_table()) {
        // Separators are excluded by kind, so only real items are counted.
        if (entry.parent != cmd::MenuItem76 || entry.kind != CommandKind::Item)
            continue;
        ++rows;
        paths.insert(QString::fromLatin1(entry.icon));
    }
    // 19 equals the number of "image" rows under "Вставить" in expectedControls.
    EXPECT_EQ(rows, 19);
    ASSERT_EQ(paths.size(), 1);
    EXPECT_FALSE(paths.begin()->isEmpty());

    // The built items show that picture; it is none of the toolbar's.
    QSet<qint64> images;
    for (const QAction* a : w.form.findChild<QMenu*>(cmd::MenuItem76.toString())->actions()) {
        if (a->isSeparator())
            continue;
        // Each icon is rendered at 16x16 and its pixel bytes hashed, so two actions count as the
        // same image only if they render to the same bytes.
        const QImage image = a->icon().pixmap(16, 16).toImage();
        ASSERT_FALSE(image.isNull()) << a->objectName().toStdString();
        images.insert(qHashBits(image.constBits(), size_t(image.sizeInBytes())));
    }
    // One hash means every non-separator item shows the same rendered picture.
    ASSERT_EQ(images.size(), 1);
    // Toolbar icons are rendered at the same 16x16 size so that their hashes can be compared;
    // buttons without an icon give a null image and are skipped.
    for (QToolButton* b : toolbar_buttons(w.form)) {
        const QImage image = b->icon().pixmap(16, 16).toImage();
        if (!image.isNull()) {
            EXPECT_FALSE(images.contains(qHashBits(image.constBits(), size_t(image.sizeInBytes()))))
                << b->objectName().toStdString();
        }
    }
}

// Checks each toolbar button's name against its handler, its fixed size, and that every visible
// button has a distinct icon.
TEST(CommandTable, ToolbarButtonsHaveTheirOwnNamesIconsAndSize) {
    WindowBench w;
    QSet<qint64> images;
    int visible = 0;
    for (QToolButton* b : toolbar_buttons(w.form)) {
        // A toolbar button is named after the control whose handler it runs.
        EXPECT_EQ(b->objectName() + QStringLiteral("Click"), handler_of(b->defaultAction()));
        // The size is checked before the hidden test, so hidden buttons must also be 30x30.
        EXPECT_EQ(b->size(), QSize(30, 30)) << b->objectName().toStdString();
        if (b->isHidden())
            continue;
        ++visible;
        // Icons are compared at 24x24, a different size from the insert-menu test.
        const QImage image = b->icon().pixmap(24, 24).toImage();
        ASSERT_FALSE(image.isNull()) << b->objectName().toStdString();
        images.insert(qHashBits(image.constBits(), size_t(image.sizeInBytes())));
    }
    // 11 equals the number of shown Panel1 rows in expectedControls.
    EXPECT_EQ(visible, 11);
    EXPECT_EQ(images.size(), 11) << "every visible button has an icon of its own";
    auto* fplus = w.form.findChild<QToolButton*>(QStringLiteral("Button2"));
    ASSERT_NE(fplus, nullptr);
    // The button's text is "F+" while its hint is the full caption; built_rows and the
    // accessible-name test use the hint.
    EXPECT_EQ(fplus->text(), QStringLiteral("F+"));
    EXPECT_EQ(fplus->toolTip(), QStringLiteral("Увеличить шрифт"));
}

// Checks the primary shortcut of every named action, the second key of the end-debugging item, and
// which actions are checkable and checked.
TEST(CommandTable, ShortcutsAndCheckMarks) {
    // Every key of the program is checked against the editor's own in the key table test.
    WindowBench w;
    QStringList shortcuts, checks;
    for (const QAction* a : w.form.findChildren<QAction*>()) {
        // Unnamed actions, such as separators, are left out of both lists.
        if (a->objectName().isEmpty())
            continue;
        if (!a->shortcut().isEmpty())
            shortcuts << a->objectName() + QLatin1Char('=') +
                             QString::number(a->shortcut()[0].toCombined());
        // isChecked becomes "1" or "0", so the expected list reads "MenuItem43=1".
        if (a->isCheckable())
            checks << a->objectName() + QLatin1Char('=') + QString::number(a->isChecked());
    }
    // Both lists are sorted because findChildren order is not the order of the expected list.
    shortcuts.sort();
    checks.sort();
    const auto key = [](QKeyCombination k) { return QString::number(k.toCombined()); };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    QStringList expected{
        QStringLiteral("MainMenu1_Edit_Explain=") + key(ctrl | Qt::Key_E),
        QStringLiteral("MainMenu1_Edit_Find=") + key(ctrl | Qt::Key_F),
        QStringLiteral("MainMenu1_Edit_GoToLine=") + key(ctrl | Qt::Key_G),
        QStringLiteral("MainMenu1_Edit_Reindent=") + key(ctrl | Qt::ShiftModifier | Qt::Key_F),
        QStringLiteral("MainMenu1_Edit_Replace=") + key(ctrl | Qt::Key_H),
        QStringLiteral("MainMenu1_File_Open=") + key(ctrl | Qt::Key_O),
        QStringLiteral("MainMenu1_File_Save=") + key(ctrl | Qt::Key_S),
        QStringLiteral("MainMenu1_File_SaveAs=") + key(ctrl | Qt::ShiftModifier | Qt::Key_S),
        QStringLiteral("MainMenu1_Utilities_FontLarger=") +
            key(ctrl | Qt::KeypadModifier | Qt::Key_Plus),
        QStringLiteral("MainMenu1_Utilities_FontSmaller=") +
            key(ctrl | Qt::KeypadModifier | Qt::Key_Minus),
        // The window's own key, not a row of the table: F10 opens the menus.
        QStringLiteral("MenuBarKey=") + key(QKeyCombination(Qt::Key_F10)),
        QStringLiteral("MenuItem1=") + key(ctrl | Qt::Key_X),
        QStringLiteral("MenuItem2=") + key(ctrl | Qt::Key_C),
        QStringLiteral("MenuItem3=") + key(ctrl | Qt::Key_V),
        QStringLiteral("MenuItem33=") + key(QKeyCombination(Qt::Key_F9)),
        QStringLiteral("MenuItem51=") + key(ctrl | Qt::Key_Z),
        QStringLiteral("MenuItem52=") + key(ctrl | Qt::Key_Y),
        QStringLiteral("MenuItem62=") + key(ctrl | Qt::Key_A),
        QStringLiteral("MenuItem98=") + key(QKeyCombination(Qt::Key_F1)),
        // The debugger's keys, as the Pascal environments of schools have them.
        QStringLiteral("MainMenu1_Debug_Breakpoint=") + key(QKeyCombination(Qt::Key_F5)),
        QStringLiteral("MainMenu1_Debug_Start=") + key(QKeyCombination(Qt::Key_F6)),
        QStringLiteral("MainMenu1_Debug_StepInto=") + key(QKeyCombination(Qt::Key_F7)),
        QStringLiteral("MainMenu1_Debug_StepOver=") + key(QKeyCombination(Qt::Key_F8)),
        QStringLiteral("MainMenu1_Debug_StepOut=") + key(Qt::ShiftModifier | Qt::Key_F8),
        QStringLiteral("MainMenu1_Debug_StepBack=") + key(Qt::ShiftModifier | Qt::Key_F7),
        QStringLiteral("MainMenu1_Debug_StepForward=") + key(ctrl | Qt::Key_F8),
        QStringLiteral("MainMenu1_Debug_Pause=") + key(ctrl | Qt::Key_F6),
        QStringLiteral("MainMenu1_Debug_End=") + key(Qt::ShiftModifier | Qt::Key_F6),
    };
    // The expected list is sorted the same way, so the comparison ignores order and still catches
    // missing or extra keys.
    expected.sort();
    EXPECT_EQ(shortcuts, expected);
    // «Завершить отладку» has a second key, for desktops that take Shift+F6's neighbours.
    EXPECT_EQ(w.command(cmd::MainMenu1_Debug_End)->shortcuts().value(1),
              QKeySequence(ctrl | Qt::Key_F2));
    // Exactly two actions are checkable: MenuItem43 starts checked and MenuItem44 unchecked.
    EXPECT_EQ(checks,
              (QStringList{QStringLiteral("MenuItem43=1"), QStringLiteral("MenuItem44=0")}));
    EXPECT_EQ(w.command(cmd::MainMenu1_Utilities_FontLarger)->text(),
              QStringLiteral("Увеличить шрифт"));
    // A key beside an item leaves its caption as it is.
    EXPECT_EQ(w.command(cmd::MainMenu1_File_Save)->text(), QStringLiteral("Сохранить"));
}

// Checks that object names are unique among actions and among widgets, and that listed items run
// the handler named after themselves.
TEST(CommandTable, ObjectNamesAreUniqueAndItemsKeepTheirSystemNames) {
    WindowBench w;
    QStringList actions, widgets;
    for (const QAction* a : w.form.findChildren<QAction*>())
        if (!a->objectName().isEmpty())
            actions << a->objectName();
    for (const QWidget* x : w.form.findChildren<QWidget*>())
        if (!x->objectName().isEmpty() && !x->objectName().startsWith(QLatin1String("qt_")))
            widgets << x->objectName();
    // A set smaller than the list means some name occurs twice.
    EXPECT_EQ(QSet<QString>(actions.begin(), actions.end()).size(), actions.size());
    EXPECT_EQ(QSet<QString>(widgets.begin(), widgets.end()).size(), widgets.size());
    // Items whose handler carries their own name keep it.
    for (ControlId name :
         {cmd::MenuItem9, cmd::MenuItem29, cmd::MenuItem43, cmd::MenuItem44, cmd::MenuItem77,
          cmd::MenuItem107, cmd::MenuItem19, cmd::SpeedButton3, cmd::BitBtn2}) {
        const QAction* a = w.command(name);
        ASSERT_NE(a, nullptr) << name.text();
        EXPECT_EQ(handler_of(a), name.toString() + QStringLiteral("Click"));
    }
}

// Each control runs the handler its row names, then the row's `andThen` handler, and nothing
// else.
TEST(CommandTable, EveryControlRunsItsHandler) {
    // Each control is triggered once against recording handlers, and the handlers that ran must be
    // exactly its own, in order.
    WindowBench w;
    RecordingHandlers handlers;
    // Each distinct non-empty handler in the table is registered once, even when several rows
    // share it.
    for (const CommandEntry& entry : command_table())
        if (!entry.handler.isEmpty() && !handlers.map.contains(entry.handler))
            handlers.add(entry.handler);
    // Binding happens after every handler is registered, so each table row can find its entry in
    // the map.
    bind_commands(w.form, w.bench, handlers.map);

    int triggered = 0;
    for (const CommandEntry& entry : command_table()) {
        if (entry.handler.isEmpty())
            continue;
        QAction* a = w.command(entry.name);
        ASSERT_NE(a, nullptr) << entry.name.text();
        // Hidden actions cannot be triggered; shown for a moment, they must be connected too.
        const bool hidden = !a->isVisible();
        a->setVisible(true);
        // Every bound control must be enabled, otherwise trigger() would run nothing and the row
        // would fail without saying why.
        ASSERT_TRUE(a->isEnabled()) << entry.name.text();
        // The record is cleared before each trigger so that only this control's handlers are
        // compared.
        handlers.ran.clear();
        a->trigger();
        a->setVisible(!hidden);
        // For a row with andThen, the expected order is its handler first, then the andThen
        // handler.
        QStringList expected{entry.handler.toString()};
        if (!entry.andThen.isEmpty())
            expected << entry.andThen.toString();
        EXPECT_EQ(handlers.ran, expected) << entry.name.text();
        ++triggered;
    }
    // A lower bound on the number of rows run, so an empty or truncated table cannot pass without
    // triggering anything.
    EXPECT_GT(triggered, 100);
    // The input/output panel's buttons and "Input Output" are the rows that run two handlers.
    EXPECT_EQ(w.command(cmd::SpeedButton9)->property("handler").toString(),
              cmd::SpeedButton2Click.toString());
    QStringList twice;
    for (const CommandEntry& entry : command_table())
        if (!entry.andThen.isEmpty())
            twice << entry.name.toString() + QLatin1Char('=') + entry.handler.toString() +
                         QLatin1Char('+') + entry.andThen.toString();
    // Exactly these two rows carry an andThen handler, and both name SpeedButton12Click.
    EXPECT_EQ(twice,
              (QStringList{QStringLiteral("SpeedButton10=SpeedButton1Click+SpeedButton12Click"),
                           QStringLiteral("MenuItem44=MenuItem44Click+SpeedButton12Click")}));
}

// With an empty handler map, every action that names a handler must be disabled, except the four
// listed.
TEST(CommandTable, ControlsWithoutHandlerAreDisabled) {
    WindowBench w;
    // Nothing is bound, so any action still enabled must enable itself without a command class.
    w.attach(HandlerMap{});
    QStringList enabled;
    // Actions without a "handler" property, such as separators and submenu actions, are not
    // counted.
    for (const QAction* a : w.form.findChildren<QAction*>())
        if (!handler_of(a).isEmpty() && a->isEnabled())
            enabled << a->objectName();
    enabled.sort();
    // Only the view menu's two items and the find bar's work without any command class and
    // secondary window.
    EXPECT_EQ(enabled, (QStringList{QStringLiteral("MainMenu1_Edit_Find"),
                                    QStringLiteral("MainMenu1_Edit_Replace"),
                                    QStringLiteral("MenuItem43"), QStringLiteral("MenuItem44")}));
    // Also checks the widget itself, not only its action, for one toolbar button.
    EXPECT_FALSE(w.form.findChild<QToolButton*>(QStringLiteral("SpeedButton4"))->isEnabled());
}

// Checks that toolbar buttons are announced by their hint and menu items by their caption.
TEST(CommandTable, AccessibleNamesAreCaptionsAndHints) {
    WindowBench w;
    for (QToolButton* b : w.form.findChildren<QToolButton*>()) {
        // Only buttons backed by an action are checked.
        if (!b->defaultAction())
            continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(b);
        ASSERT_NE(iface, nullptr);
        // Panel1 buttons must expose their tooltip as the accessible name; any other action button
        // must expose its accessibleName, which must not be empty.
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
        // Accessible children are matched to menu actions by position, so this relies on one child
        // per action with separators in place.
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface* item = iface->child(i);
            if (item->role() == QAccessible::Separator)
                continue;
            // value(i) returns null past the end, so a menu with more accessible children than
            // actions fails here instead of reading past the list.
            const QAction* a = menu->actions().value(i);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(item->text(QAccessible::Name), a->text());
            ++items;
        }
        // Each menu must have at least one non-separator item.
        EXPECT_GT(items, 0) << menu->objectName().toStdString();
    }
}

} // namespace
