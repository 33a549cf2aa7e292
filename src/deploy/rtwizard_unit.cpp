/*
 * Builds the runtime wizard and turns its entries into a jlink script that it writes and starts.
 * buildControls lays the controls on a scrolling page, gives each pair of radio buttons its own
 * group and connects every button, box and edit to a handler. Each program-made show runs
 * FormActivate, which empties the shared rtwizard strings and shows the folders held in the
 * Workbench state. Button8Click copies the state of the controls into a deploy::RuntimeChoice,
 * takes the script text from deploy::runtime_strings, keeps its pieces in the rtwizard strings,
 * and writes and starts "create_runtime.sh". Handlers that need the Workbench go through run,
 * which does nothing until attach has given one.
 */
#include "deploy/rtwizard_unit.h"

#include "about/help_documents.h"
#include "about/help_rules.h"
#include "build/source_steps.h"
#include "core/Dialogs.h"
#include "core/Shared.h"
#include "core/Surface.h"
#include "core/TextFiles.h"
#include "core/Workbench.h"
#include "core/script_launch.h"
#include "deploy/deploy_rules.h"
#include "deploy/unitFX.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace rtwizard {
// These are shared by FormActivate, which empties them, and Button8Click, which fills them from
// deploy::runtime_strings; they keep the last script's pieces between openings.
QString str_script;
QString str_jdk;
// mp is not emptied by empty_strings: FormActivate sets it to the module path option, and
// Button8Click overwrites it with the value deploy::runtime_strings returns.
QString mp;
QString str_path_module;
QString str_javafx;
QString str_module;
QString str_name_runtime;
} // namespace rtwizard

namespace {

// Makes a raised panel whose first row is a bold caption. The panel's vertical layout goes back
// through `layout`, and the caller gets the panel widget again from that layout's parentWidget().
QFrame* panel(QWidget* parent, const char* name, const QString& title, QVBoxLayout** layout) {
    auto* frame = named(new QFrame(parent), name, title);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    *layout = new QVBoxLayout(frame);
    auto* caption = new QLabel(title, frame);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    caption->setAccessibleName(title);
    (*layout)->addWidget(caption);
    return frame;
}

QLabel* label(QWidget* parent, const char* name, const QString& text) {
    return named(new QLabel(text, parent), name, text);
}

// Long lines are not wrapped and both scroll bars always show, so a long command stays on one line
// and can be scrolled sideways.
QPlainTextEdit* memo(QWidget* parent, const char* name, const QString& text) {
    auto* m = named(new QPlainTextEdit(parent), name, text);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return m;
}

// Empties every rtwizard string except mp, which FormActivate and Button8Click set on their own.
void empty_strings() {
    using namespace rtwizard;
    str_script.clear();
    str_jdk.clear();
    str_javafx.clear();
    str_path_module.clear();
    str_module.clear();
    str_name_runtime.clear();
}

} // namespace

// Only the object name, title and start size are set here; the controls come from buildControls
// when ensureBuilt first runs.
TForm8::TForm8(QWidget* parent)
    : SecondaryWindow(QStringLiteral("Form8"), QStringLiteral("Мастер создания runtime."), parent) {
    resize(943, 790);
}

void TForm8::buildControls() {
    // The controls lie on a page that scrolls when the window is smaller than they need (a
    // large font on a small screen), so that none is out of reach.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Tab goes to the controls on it, never to the scrolling area itself.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("Page1"));
    scroll->setWidget(page);
    // The scroll area fills the whole window with no margins, so all the space the window has goes
    // to the page.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto* layout = new QVBoxLayout(page);

    const QString intro =
        QStringLiteral("Для создание runtime используется инструмент jlink\n"
                       "jlink — это инструмент командной строки, который позволяет создать "
                       "собственный образ среды выполнения для Java, \n"
                       "содержащий только необходимые модули приложения.");
    layout->addWidget(label(page, "Label1", intro));

    auto* topButtons = new QHBoxLayout;
    const QString more = QStringLiteral("Подробнее о jlink");
    auto* button1 = named(new QPushButton(more, page), "Button1", more);
    const QString jdeps = QStringLiteral("Узнать необходимые модули (jdeps)");
    auto* button4 = named(new QPushButton(jdeps, page), "Button4", jdeps);
    topButtons->addWidget(button1);
    topButtons->addWidget(button4);
    topButtons->addStretch();
    layout->addLayout(topButtons);

    // JDK.
    QVBoxLayout* p1 = nullptr;
    layout->addWidget(panel(page, "Panel1", QStringLiteral("JDK (папка с jdk)"), &p1));
    // The layout was made on the panel's frame, so its parentWidget() is that frame, and the
    // panel's controls are made as its children.
    QWidget* panel1 = p1->parentWidget();
    auto* jdkGrid = new QGridLayout;
    const QString byDefault = QStringLiteral("По умолчанию: ");
    radio1_ = named(new QRadioButton(byDefault, panel1), "RadioButton1", byDefault);
    // The default JDK is chosen at first; label10_ stays empty until FormActivate shows the JDK
    // folder from the Workbench state.
    radio1_->setChecked(true);
    label10_ = label(panel1, "Label10", QString());
    const QString external = QStringLiteral("Внешний");
    radio2_ = named(new QRadioButton(external, panel1), "RadioButton2", external);
    edit1_ = named(new QLineEdit(panel1), "Edit1", QStringLiteral("Папка внешнего JDK"));
    auto* button2 = named(new QPushButton(QStringLiteral("..."), panel1), "Button2",
                          QStringLiteral("Выбрать папку JDK"));
    jdkGrid->addWidget(radio1_, 0, 0);
    jdkGrid->addWidget(label10_, 0, 1, 1, 2);
    jdkGrid->addWidget(radio2_, 1, 0);
    jdkGrid->addWidget(edit1_, 1, 1);
    jdkGrid->addWidget(button2, 1, 2);
    jdkGrid->setColumnStretch(1, 1);
    p1->addLayout(jdkGrid);

    // JavaFX.
    QVBoxLayout* p2 = nullptr;
    layout->addWidget(panel(page, "Panel2", QStringLiteral("JavaFX"), &p2));
    QWidget* panel2 = p2->parentWidget();
    const QString needed = QStringLiteral("Нужно в проекте");
    checkBox1_ = named(new QCheckBox(needed, panel2), "CheckBox1", needed);
    p2->addWidget(checkBox1_);
    const QString modulesText = QStringLiteral("Необходимые модули:");
    p2->addWidget(label(panel2, "Label7", modulesText));
    // The boxes start checked or unchecked by the needed modules, but disabled to match
    // checkBox1_, which starts unchecked; CheckBox1Change enables them.
    boxes_ = add_fx_module_boxes(panel2, p2);
    for (QCheckBox* box : boxes_)
        box->setEnabled(false);
    auto* note = label(panel2, "Label11",
                       QStringLiteral("Важно! Не забывайте скопировать библиотеки (файлы *.so) "
                                      "из папки lib в javafx в папку lib в runtime."));
    note->setStyleSheet(QStringLiteral("color: red;"));
    p2->addWidget(note);

    // Module folder; its radio buttons are a group of their own, on the page itself.
    auto* linkRow = new QHBoxLayout;
    linkRow->addWidget(label(page, "Label6", QStringLiteral("Ссылка на дополнительные модули: ")));
    const QString allInJdk = QStringLiteral("Все модули в JDK");
    // While this is checked, CheckBox10Change disables the module folder row (radio4_, radio3_,
    // edit3_, button5_).
    checkBox10_ = named(new QCheckBox(allInJdk, page), "CheckBox10", allInJdk);
    linkRow->addWidget(checkBox10_);
    linkRow->addStretch();
    layout->addLayout(linkRow);
    auto* moduleGrid = new QGridLayout;
    const QString byDefaultShort = QStringLiteral("По умолчанию:");
    radio4_ = named(new QRadioButton(byDefaultShort, page), "RadioButton4", byDefaultShort);
    radio4_->setChecked(true);
    // label9_ is filled by FormActivate with the JavaFX folder from the Workbench state.
    label9_ = label(page, "Label9", QString());
    radio3_ = named(new QRadioButton(external, page), "RadioButton3", external);
    edit3_ = named(new QLineEdit(page), "Edit3", QStringLiteral("Папка дополнительных модулей"));
    button5_ = named(new QPushButton(QStringLiteral("..."), page), "Button5",
                     QStringLiteral("Выбрать папку модулей"));
    moduleGrid->addWidget(radio4_, 0, 0);
    moduleGrid->addWidget(label9_, 0, 1, 1, 2);
    moduleGrid->addWidget(radio3_, 1, 0);
    moduleGrid->addWidget(edit3_, 1, 1);
    moduleGrid->addWidget(button5_, 1, 2);
    moduleGrid->setColumnStretch(1, 1);
    layout->addLayout(moduleGrid);

    // Further modules.
    QVBoxLayout* p3 = nullptr;
    layout->addWidget(panel(page, "Panel3", QStringLiteral("Необходимые модули:"), &p3));
    QWidget* panel3 = p3->parentWidget();
    const QString hint = QStringLiteral("Пропишите названия необходимых модулей (без javafx)  "
                                        "(Пример: module1,module2,module3):");
    p3->addWidget(label(panel3, "Label8", hint));
    // Stretch 1 gives the module list the panel's spare height.
    memo1_ = memo(panel3, "Memo1", hint);
    p3->addWidget(memo1_, 1);

    // Runtime folder name.
    QVBoxLayout* p4 = nullptr;
    layout->addWidget(panel(page, "Panel4", QStringLiteral("Имя папки runtime"), &p4));
    QWidget* panel4 = p4->parentWidget();
    const QString defaultName = QStringLiteral("По умолчанию (runtime)");
    // The default runtime name is chosen at first; typing in edit4_ chooses radio6_ through
    // Edit4Change.
    radio5_ = named(new QRadioButton(defaultName, panel4), "RadioButton5", defaultName);
    radio5_->setChecked(true);
    const QString otherName = QStringLiteral("Другое имя (пропишите)");
    radio6_ = named(new QRadioButton(otherName, panel4), "RadioButton6", otherName);
    edit4_ = named(new QLineEdit(panel4), "Edit4", QStringLiteral("Имя папки runtime"));
    p4->addWidget(radio5_);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(radio6_);
    nameRow->addWidget(edit4_, 1);
    p4->addLayout(nameRow);

    auto* buttons = new QHBoxLayout;
    const QString create = QStringLiteral("Создать скрипт");
    auto* button8 = named(new QPushButton(create, page), "Button8", create);
    const QString close = QStringLiteral("Закрыть");
    auto* button7 = named(new QPushButton(close, page), "Button7", close);
    buttons->addStretch();
    buttons->addWidget(button8);
    buttons->addWidget(button7);
    layout->addLayout(buttons);

    // memo2_ shows the script that Button8Click made, and takes the spare height at the bottom of
    // the page.
    memo2_ = memo(page, "Memo2", QStringLiteral("Команда jlink"));
    layout->addWidget(memo2_, 1);

    // None of the page's buttons is auto-default, so Enter in a line edit does not press one of
    // them.
    for (QPushButton* b : {button1, button4, button2, button5_, button8, button7})
        b->setAutoDefault(false);

    // Each choice is a button group of its own. Qt would otherwise make one choice of the
    // radio buttons on the page and of those in its panels (it takes a parent's buttons at
    // every depth), so that choosing the module folder would clear the JDK's choice.
    const std::pair<const char*, QList<QRadioButton*>> choices[] = {
        {"JdkChoice", {radio1_, radio2_}},
        {"ModuleFolderChoice", {radio4_, radio3_}},
        {"RuntimeNameChoice", {radio5_, radio6_}},
    };
    // The groups belong to the window and are exclusive by default, so only one button of each
    // pair can be checked at a time.
    for (const auto& [name, members] : choices) {
        auto* group = new QButtonGroup(this);
        group->setObjectName(QString::fromLatin1(name));
        for (QRadioButton* b : members)
            group->addButton(b);
    }

    connect(button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(button5_, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(button8, &QPushButton::clicked, this, [this] { Button8Click(); });
    connect(button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    // toggled is emitted only when the state changes, so FormActivate calls CheckBox10Change
    // itself after unchecking.
    connect(checkBox1_, &QCheckBox::toggled, this, [this] { CheckBox1Change(); });
    connect(checkBox10_, &QCheckBox::toggled, this, [this] { CheckBox10Change(); });
    connect(edit4_, &QLineEdit::textChanged, this, [this] { Edit4Change(); });
}

// Until this is called, bench_ is null and every handler that goes through run does nothing.
void TForm8::attach(Workbench& bench, std::function<void()> moduleDiscovery) {
    bench_ = &bench;
    moduleDiscovery_ = std::move(moduleDiscovery);
}

// Each handler is handed to the Workbench's run; the lambdas passed in dereference bench_, which
// holds only because this checks it first.
void TForm8::run(const std::function<void()>& handler) {
    if (bench_)
        bench_->run(handler);
}

void TForm8::showEvent(QShowEvent* event) {
    SecondaryWindow::showEvent(event);
    // Only shows that the program makes run FormActivate. A show that the window system sends
    // (spontaneous) leaves the strings and entries as they are.
    if (!event->spontaneous())
        FormActivate();
}

void TForm8::FormActivate() {
    // ensureBuilt comes first, because this can run before the controls exist.
    ensureBuilt();
    empty_strings();
    if (bench_) {
        // Without a Workbench the two folder labels keep their last text.
        label9_->setText(bench_->state.dirfx);
        label10_->setText(bench_->state.dirjdk);
    }
    // The module path option is reset here, since empty_strings leaves mp alone.
    rtwizard::mp = QStringLiteral(" --module-path ");
    checkBox10_->setChecked(false);
    // Called by hand because setChecked(false) emits nothing when the box was already unchecked;
    // this way the module folder row is always enabled after opening.
    CheckBox10Change();
}

// The eight module boxes keep their checks while disabled; only whether they can be changed
// follows checkBox1_.
void TForm8::CheckBox1Change() {
    ensureBuilt();
    for (QCheckBox* box : boxes_)
        box->setEnabled(checkBox1_->isChecked());
}

void TForm8::CheckBox10Change() {
    ensureBuilt();
    // For example, with "Все модули в JDK" checked, own is false and the four module folder
    // controls are disabled.
    const bool own = !checkBox10_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{radio4_, radio3_, edit3_, button5_})
        w->setEnabled(own);
}

// Any change of the text, even deleting it or a setText from code, chooses "Другое имя".
void TForm8::Edit4Change() {
    ensureBuilt();
    radio6_->setChecked(true);
}

void TForm8::Button2Click() {
    ensureBuilt();
    // The external choice is made before the dialog, so it stays chosen even when no folder is
    // picked.
    radio2_->setChecked(true);
    run([this] {
        // The dialog starts at the edit's current text; the edit changes only when chooseFolder
        // returns a folder.
        if (const auto folder = bench_->dialogs.chooseFolder(edit1_->text()))
            edit1_->setText(*folder);
    });
}

void TForm8::Button5Click() {
    ensureBuilt();
    // Same order as Button2Click: radio3_ is chosen first, then edit3_ is filled only when a
    // folder comes back.
    radio3_->setChecked(true);
    run([this] {
        if (const auto folder = bench_->dialogs.chooseFolder(edit3_->text()))
            edit3_->setText(*folder);
    });
}

void TForm8::Button4Click() {
    ensureBuilt();
    // An empty discovery function from attach makes this button do nothing.
    if (moduleDiscovery_)
        run(moduleDiscovery_);
}

void TForm8::Button1Click() {
    ensureBuilt();
    run([this] {
        // Asks for the jlink help document with a single attempt; what happens when it is missing
        // is left to help::open_document.
        help::open_document(*bench_, QString::fromLatin1(help::kJlinkCommands),
                            help::Attempts::Single);
    });
}

void TForm8::Button8Click() {
    ensureBuilt();
    run([this] {
        // Safe to dereference here: run calls this only when bench_ is set.
        Workbench& bench = *bench_;
        Shared& s = bench.state;
        // The source folder step runs before anything is built or written.
        steps::enter_source_folder(bench);
        // The pieces of the last script are emptied before the new ones are assigned.
        empty_strings();

        // Only the raw state of the controls is collected here; deploy::runtime_strings decides
        // which folders, modules and names go into the line.
        deploy::RuntimeChoice choice;
        choice.defaultJdk = radio1_->isChecked();
        choice.dirjdk = s.dirjdk;
        choice.externalJdk = edit1_->text();
        choice.fxNeeded = checkBox1_->isChecked();
        // One flag per box, in box order, recorded even when JavaFX is not needed, so the list's
        // length always equals the number of boxes.
        for (const QCheckBox* box : boxes_)
            choice.fxChecked << box->isChecked();
        choice.furtherModules = memo1_->toPlainText();
        choice.allModulesInJdk = checkBox10_->isChecked();
        choice.defaultModuleFolder = radio4_->isChecked();
        choice.dirfx = s.dirfx;
        choice.externalModules = edit3_->text();
        choice.defaultName = radio5_->isChecked();
        choice.otherName = edit4_->text();

        const deploy::RuntimeStrings r = deploy::runtime_strings(choice);
        rtwizard::str_jdk = r.str_jdk;
        rtwizard::str_javafx = r.str_javafx;
        rtwizard::str_module = r.str_module;
        rtwizard::str_path_module = r.str_path_module;
        rtwizard::str_name_runtime = r.str_name_runtime;
        rtwizard::mp = r.mp;
        rtwizard::str_script = r.str_script;
        // The whole script is shown in memo2_ before it is written and started.
        memo2_->setPlainText(rtwizard::str_script);

        const QString script = QStringLiteral("create_runtime.sh");
        // s.list is the shared state's line buffer: it takes the script's lines, they are written
        // to "create_runtime.sh" in the work folder, and then it is emptied again.
        s.list = deploy::runtime_script_lines(rtwizard::str_script);
        textfiles::writeLines(s.workdir.file(script), s.list);
        s.list.clear();

        // The script start shows its launch line; the wizard leaves the message line alone.
        const QString message = bench.surface.message();
        struct Restore {
            Surface& surface;
            const QString& text;
            ~Restore() { surface.setMessage(text); }
        } restore{bench.surface, message};
        steps::start_script(bench, script);
    });
}
