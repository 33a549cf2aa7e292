/*
 * Builds the About window lazily as three tabs, each a disabled read-only memo that keeps its
 * enabled colours: the version, the fixed about text and the participants' list. The version tab
 * is cleared and refilled whenever the window is shown or activated. The window is also centred on
 * its screen at each show.
 */
#include "about/TForm5.h"

#include "about/help_rules.h"

#include <QEvent>
#include <QFont>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A disabled memo keeps the colours of an enabled one, so its text stays readable.
void keep_readable(QWidget* memo) {
    QPalette palette = memo->palette();
    // Copies the Active Text and Base colours into the Disabled group, which is the group a
    // disabled memo is drawn with.
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::Base})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    memo->setPalette(palette);
}

QPlainTextEdit* tab_memo(QTabWidget* pages, const QString& tabName, const QString& caption,
                         const QString& memoName) {
    // The tab widget owns the tab and the tab owns the memo, so Qt deletes both with the window.
    // The caption serves as the tab text and as both accessible names.
    auto* tab = new QWidget(pages);
    tab->setObjectName(tabName);
    tab->setAccessibleName(caption);
    auto* memo = new QPlainTextEdit(tab);
    memo->setObjectName(memoName);
    memo->setAccessibleName(caption);
    memo->setReadOnly(true);
    memo->setEnabled(false);
    keep_readable(memo);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memo);
    pages->addTab(tab, caption);
    return memo;
}

} // namespace

TForm5::TForm5(QWidget* parent)
    : SecondaryWindow(QStringLiteral("Form5"), QStringLiteral("О проекте Varmo"), parent) {
    // Only a title and a close button: CustomizeWindowHint drops every hint not listed.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(467, 315);
}

void TForm5::buildControls() {
    pageControl1_ = new QTabWidget(this);
    pageControl1_->setObjectName(QStringLiteral("PageControl1"));
    pageControl1_->setAccessibleName(QStringLiteral("О проекте Varmo"));
    memo1_ = tab_memo(pageControl1_, QStringLiteral("TabSheet1"), QStringLiteral("Версия"),
                      QStringLiteral("Memo1"));
    memo2_ = tab_memo(pageControl1_, QStringLiteral("TabSheet2"), QStringLiteral("О проекте"),
                      QStringLiteral("Memo2"));
    memo3_ = tab_memo(pageControl1_, QStringLiteral("TabSheet3"), QStringLiteral("Участники"),
                      QStringLiteral("Memo3"));
    memo2_->setPlainText(help::about_lines().join(QLatin1Char('\n')));
    memo3_->setPlainText(help::participants_lines().join(QLatin1Char('\n')));
    // A fixed-pitch face puts the names of the list under each other.
    memo3_->setFont(QFont(QStringLiteral("Liberation Mono"), 10));
    // The first opening shows "О проекте"; afterwards the tab that was open last.
    pageControl1_->setCurrentIndex(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pageControl1_);
}

void TForm5::FormActivate() {
    ensureBuilt();
    // Cleared first so that repeated activations do not pile up copies of the version.
    memo1_->clear();
    memo1_->appendPlainText(version_);
}

bool TForm5::event(QEvent* e) {
    if (e->type() == QEvent::Show && screen())
        move(screen()->availableGeometry().center() - rect().center());
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        FormActivate();
    return SecondaryWindow::event(e);
}
