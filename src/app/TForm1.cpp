#include "app/TForm1.h"

#include "app/command_table.h"
#include "app/icon_pixels.h"
#include "editor/FindBar.h"
#include "editor/SourceEditor.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int toolbarHeight = 40;
constexpr int messageLineHeight = 40;
constexpr int inputOutputHeight = 100;

QFrame* make_panel(const char* name, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

QPlainTextEdit* make_memo(const char* name, const QString& accessibleName, QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setAccessibleName(accessibleName);
    memo->setMinimumHeight(1);
    return memo;
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Varmo"));
    resize(974, 544);
    buildLayout();
    buildCommands();
    // The toolbar panel holds the focus when the window opens.
    panel1_->setFocusPolicy(Qt::StrongFocus);
    panel1_->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::buildLayout() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Toolbar: the buttons are added by buildCommands(), before the stretch; the version label
    // sits at the right end.
    panel1_ = make_panel(cmd::Panel1.text(), central);
    panel1_->setFrameShape(QFrame::Box);
    panel1_->setFixedHeight(toolbarHeight);
    auto* tools = new QHBoxLayout(panel1_);
    tools->setContentsMargins(4, 4, 4, 4);
    tools->setSpacing(2);
    tools->addStretch(1);
    label1_ = new QLabel(QStringLiteral("Label1"), panel1_);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAlignment(Qt::AlignCenter);
    tools->addWidget(label1_);
    column->addWidget(panel1_);

    // Below the toolbar, one vertical splitter: the editor, the input/output panel and the
    // message line; its two bars resize the panels below them.
    splitter_ = new QSplitter(Qt::Vertical, central);
    splitter_->setObjectName(QStringLiteral("Splitters"));
    splitter_->setHandleWidth(5);
    splitter_->setChildrenCollapsible(false);
    column->addWidget(splitter_, 1);

    panel3_ = make_panel("Panel3", splitter_);
    auto* editorBox = new QVBoxLayout(panel3_);
    editorBox->setContentsMargins(0, 0, 0, 0);
    editor_ = new SourceEditor(panel3_);
    editor_->setObjectName(QStringLiteral("SynEdit1"));
    editor_->setAccessibleName(QStringLiteral("Редактор"));
    editorBox->addWidget(editor_);
    splitter_->addWidget(panel3_);

    panel4_ = make_panel("Panel4", splitter_);
    auto* ioRow = new QHBoxLayout(panel4_);
    ioRow->setContentsMargins(0, 0, 0, 0);
    ioRow->setSpacing(0);
    panel5_ = make_panel(cmd::Panel5.text(), panel4_);
    panel5_->setFixedWidth(110);
    panel5_->setAutoFillBackground(true);
    QPalette tooltipColour = panel5_->palette();
    tooltipColour.setColor(QPalette::Window, tooltipColour.color(QPalette::ToolTipBase));
    panel5_->setPalette(tooltipColour);
    auto* grid = new QGridLayout(panel5_);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(2);
    grid->setRowStretch(2, 1);
    ioRow->addWidget(panel5_);
    pageControl1_ = new QTabWidget(panel4_);
    pageControl1_->setObjectName(QStringLiteral("PageControl1"));
    const auto addTab = [this](const char* sheetName, const char* memoName, const QString& title) {
        auto* sheet = new QWidget(pageControl1_);
        sheet->setObjectName(QString::fromLatin1(sheetName));
        auto* box = new QVBoxLayout(sheet);
        box->setContentsMargins(0, 0, 0, 0);
        QPlainTextEdit* memo = make_memo(memoName, title, sheet);
        box->addWidget(memo);
        pageControl1_->addTab(sheet, title);
        return memo;
    };
    memo2_ = addTab("TabSheet1", "Memo2", QStringLiteral("input"));
    memo3_ = addTab("TabSheet2", "Memo3", QStringLiteral("output"));
    pageControl1_->setCurrentIndex(1);
    ioRow->addWidget(pageControl1_, 1);
    splitter_->addWidget(panel4_);

    panel2_ = make_panel("Panel2", splitter_);
    panel2_->setFrameShape(QFrame::Box);
    auto* messageBox = new QVBoxLayout(panel2_);
    messageBox->setContentsMargins(1, 1, 1, 1);
    memo1_ = make_memo("Memo1", QStringLiteral("Сообщения"), panel2_);
    // The message line shows the commands' texts: Tab moves on from it, as from a read-only box.
    memo1_->setTabChangesFocus(true);
    messageBox->addWidget(memo1_);
    splitter_->addWidget(panel2_);

    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);
    splitter_->setStretchFactor(2, 0);
    splitter_->handle(1)->setObjectName(QStringLiteral("Splitter1"));
    splitter_->handle(2)->setObjectName(QStringLiteral("Splitter2"));
    splitter_->setSizes({400, inputOutputHeight, messageLineHeight});
    panel4_->hide();

    setCentralWidget(central);
}

QAction* TForm1::makeButton(const CommandEntry& entry) {
    const QString text = QString::fromUtf8(entry.text);
    const bool inToolbar = entry.parent == cmd::Panel1;
    auto* action = new QAction(this);
    auto* button = new QToolButton(inToolbar ? panel1_ : panel5_);
    button->setObjectName(entry.name.toString());
    button->setAutoRaise(inToolbar);
    if (*entry.label)
        action->setText(QString::fromUtf8(entry.label));
    else if (entry.hint)
        action->setText(text);
    // An explicit tooltip keeps the hint as written (the derived one drops trailing blanks);
    // the input/output panel's buttons have none.
    if (entry.hint)
        action->setToolTip(text);
    button->setDefaultAction(action);
    button->setAccessibleName(text);
    if (*entry.description)
        button->setAccessibleDescription(QString::fromUtf8(entry.description));
    button->setIconSize(QSize(24, 24));
    if (inToolbar) {
        button->setFixedSize(30, 30);
        auto* tools = static_cast<QHBoxLayout*>(panel1_->layout());
        // Before the stretch and the version label.
        tools->insertWidget(tools->count() - 2, button);
    } else {
        button->setFixedSize(45, 35);
        auto* grid = static_cast<QGridLayout*>(panel5_->layout());
        const int index = grid->count();
        grid->addWidget(button, index / 2, index % 2);
    }
    button->setVisible(entry.visible);
    return action;
}

void TForm1::buildCommands() {
    menuBar()->setObjectName(cmd::MainMenu1.toString());
    popupMenu1_ = new QMenu(this);
    popupMenu1_->setObjectName(cmd::PopupMenu1.toString());
    editor_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        popupMenu1_->popup(editor_->viewport()->mapToGlobal(pos));
    });

    QHash<QString, QIcon> icons;
    for (const CommandEntry& entry : command_table()) {
        const QString name = entry.name.toString();
        const QString text = QString::fromUtf8(entry.text);
        QMenu* parentMenu =
            entry.parent == cmd::PopupMenu1 ? popupMenu1_ : menus_.value(entry.parent);
        QAction* action = nullptr;
        switch (entry.kind) {
        case CommandKind::Button:
            action = makeButton(entry);
            break;
        case CommandKind::Menu: {
            QMenu* menu = entry.parent == cmd::MainMenu1 ? menuBar()->addMenu(text)
                                                         : parentMenu->addMenu(text);
            menu->setObjectName(name);
            menu->setAccessibleName(text);
            menu->menuAction()->setVisible(entry.visible);
            menus_.insert(entry.name, menu);
            continue;
        }
        case CommandKind::Separator:
            parentMenu->addSeparator()->setObjectName(name);
            continue;
        case CommandKind::Item:
            action = parentMenu->addAction(text);
            if (entry.defaultItem)
                parentMenu->setDefaultAction(action);
            break;
        }
        action->setObjectName(name);
        // A button shows its icon, a menu item shows it beside its caption.
        if (*entry.icon) {
            // Read once per file: many items share one image.
            QIcon& icon = icons[QLatin1String(entry.icon)];
            if (icon.isNull())
                icon = icon_of(entry.icon);
            action->setIcon(icon);
        }
        // The handler's name stays readable on the control, for tests and diagnostics.
        action->setProperty("handler", entry.handler.toString());
        action->setVisible(entry.visible);
        if (entry.check != CheckMark::None) {
            action->setCheckable(true);
            action->setChecked(entry.check == CheckMark::Checked);
        }
        if (entry.shortcut != 0 && entry.shortcut2 != 0)
            action->setShortcuts({QKeySequence(QKeyCombination::fromCombined(entry.shortcut)),
                                  QKeySequence(QKeyCombination::fromCombined(entry.shortcut2))});
        else if (entry.shortcut != 0)
            action->setShortcut(QKeySequence(QKeyCombination::fromCombined(entry.shortcut)));
        // Only shown: bound to the menu alone, so the key reaches the editor as before.
        if (entry.editorKey)
            action->setShortcutContext(Qt::WidgetShortcut);
        // Nothing runs until bind_commands() gives the control its handler.
        action->setEnabled(false);
        commands_.insert(entry.name, action);
    }

    // Tab goes as the window reads: the buttons are made after the areas below and beside them,
    // so the areas are put after them: the toolbar's buttons, the editor, the input/output
    // panel's buttons, its pages, the message line.
    const auto lastButton = [](QWidget* panel) {
        return panel->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly).constLast();
    };
    setTabOrder(lastButton(panel1_), editor_);
    QWidget* previous = lastButton(panel5_);
    const QList<QWidget*> below{pageControl1_->tabBar(), memo2_, memo3_, memo1_};
    for (QWidget* next : below) {
        setTabOrder(previous, next);
        previous = next;
    }
    // The page control hands its focus to its tab bar, which has its own place above; in the
    // page control's place (before the buttons) Tab would go from the toolbar panel straight to
    // the tab bar.
    pageControl1_->setFocusProxy(nullptr);
    pageControl1_->setFocusPolicy(Qt::NoFocus);

    // F10 opens the first menu of the menu bar, as on every desktop; Escape closes it, and the
    // focus is where it was.
    auto* menuKey = new QAction(this);
    menuKey->setObjectName(QStringLiteral("MenuBarKey"));
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    addAction(menuKey);
    connect(menuKey, &QAction::triggered, this, [this] {
        for (QAction* menu : menuBar()->actions())
            if (menu->isVisible() && menu->menu()) {
                focusBeforeMenus_ = QApplication::focusWidget();
                menuBar()->setActiveAction(menu);
                return;
            }
    });
    // Qt leaves the menu bar holding the focus when Escape closes a menu; after F10 the focus
    // goes back at once (a menu that closes because the next one opens leaves it be).
    for (QAction* menu : menuBar()->actions()) {
        if (!menu->menu())
            continue;
        connect(menu->menu(), &QMenu::aboutToHide, this, [this] {
            QTimer::singleShot(0, this, [this] {
                if (!focusBeforeMenus_ || QApplication::activePopupWidget())
                    return;
                focusBeforeMenus_->setFocus();
                focusBeforeMenus_.clear();
            });
        });
    }
}

void TForm1::dockPanel(QWidget* panel) {
    auto* dock = new QDockWidget(panel->accessibleName(), this);
    dock->setObjectName(panel->objectName() + QStringLiteral("Dock"));
    dock->setAccessibleName(panel->accessibleName());
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dock->setWidget(panel);
    // Made last, its controls come last when Tab goes round the window.
    addDockWidget(Qt::BottomDockWidgetArea, dock);
}

FindBar& TForm1::findBar() {
    if (!findBar_) {
        findBar_ = new FindBar(editor_, this, panel3_);
        panel3_->layout()->addWidget(findBar_);
        findBar_->hide();
    }
    return *findBar_;
}

void TForm1::showPanelAtHeight(QWidget* panel, bool visible, int height) {
    const bool appearing = visible && panel->isHidden();
    panel->setVisible(visible);
    if (!appearing)
        return;
    // A panel that appears takes its height from the editor above it.
    QList<int> sizes = splitter_->sizes();
    const int index = int(splitter_->indexOf(panel));
    const int pool = sizes[0] + sizes[index];
    sizes[index] = std::min(height, pool);
    sizes[0] = pool - sizes[index];
    splitter_->setSizes(sizes);
}

void TForm1::setInputOutputVisible(bool visible) {
    command(cmd::MenuItem44)->setChecked(visible);
    showPanelAtHeight(panel4_, visible, inputOutputHeight);
}

void TForm1::setMessageLineVisible(bool visible) {
    showPanelAtHeight(panel2_, visible, messageLineHeight);
}

bool TForm1::inputOutputVisible() const {
    return !panel4_->isHidden();
}

QString TForm1::caption() const {
    return windowTitle();
}

void TForm1::setCaption(const QString& text) {
    setWindowTitle(text);
}

QString TForm1::message() const {
    return memo1_->toPlainText();
}

void TForm1::setMessage(const QString& text) {
    memo1_->setPlainText(text);
}
