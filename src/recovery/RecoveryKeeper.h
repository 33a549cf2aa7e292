#pragma once

#include "core/Handlers.h"
#include "recovery/RecoveryBar.h"
#include "recovery/RecoveryStore.h"
#include "recovery/recovery_rules.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

struct Shared;
class SourceEditor;
class Surface;
class QWidget;

// Keeps a private recovery copy of the editor's text while it differs from what was last loaded
// or saved (or, without a file, while it is not empty), and offers the copies of editors that
// are gone in a bar above the editor.
//
// The text counts as the file would be written by «Сохранить» (the whole text), so a loaded
// file with CR LF line ends that was not touched is not "modified". A copy is written after a
// pause in typing, when the window loses the focus, when a command replaced the whole text (the
// text before it) and when the window closes; it goes when the text is saved or equal to the file
// again, and is kept (as left) when the text is replaced without saving. The files are written off
// the GUI thread, from a snapshot of the text, one job after another.
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    // `window` is the main window (its focus and its closing are watched); `showBar` puts the
    // bar above the editor when there is first something to offer.
    RecoveryKeeper(Shared& state, SourceEditor& editor, Surface& surface, QWidget* window,
                   std::function<void(QWidget*)> showBar, const QString& folder);
    ~RecoveryKeeper() override;

    // Watches the commands: around those that may replace the whole text (`replacing`: opening
    // a file, the templates) the text before is kept when they replace it unsaved; after those
    // that load or save the current file (`filing`) the text is compared with the file again;
    // after those of `filingSometimes` only when they saved it (the save count of the shared
    // state moved).
    void watchCommands(HandlerMap& handlers, const QList<HandlerId>& replacing,
                       const QList<HandlerId>& filing,
                       const QList<HandlerId>& filingSometimes = {});

    // Looks for copies to offer (at start: also removes copies older than 30 days).
    void lookForCopies(bool atStart = false);
    // Writes a copy now if the text is modified, removes it if not.
    void checkpoint();
    // Waits until every queued job is done (tests, and the end of the program).
    void flush();

    // The pause in typing after which a copy is written.
    void setPause(int ms) { pause_.setInterval(ms); }
    bool modified() const;
    // The bar, once something was offered; null before.
    RecoveryBar* bar() const { return bar_; }
    // The copies offered now, the shown one first.
    const QList<RecoveryStore::Found>& offers() const { return offers_; }

    // The bar's two buttons.
    void restore();
    void deleteCopy();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void post(std::function<void(RecoveryStore&)> job);
    void run();
    void write(bool leaving);
    void writeCopy(const QByteArray& text, const QString& path, bool leaving);
    // The whole text was replaced; `before` was the text, of the file `path`.
    void replaced(const QByteArray& before, const QString& path);
    void takeFileText();
    // Whether the editor's text (as «Сохранить» would write it) is `text`.
    bool textIs(const QByteArray& text) const;
    // The text is as last loaded or saved: this editor's copy of it goes.
    void dropCopy();
    void showOffers(const QList<RecoveryStore::Found>& found, const QStringList& problems);
    void showFirstOffer();
    void report(const QString& text);
    void writeFailed(const QString& text);
    // `file` is the copy's file as «Сохранить» would write it back (empty when there is none).
    void finishRestore(const RecoveryStore::Found& copy, const QByteArray& text,
                       const QByteArray& file);

    Shared& state_;
    SourceEditor& editor_;
    Surface& surface_;
    std::function<void(QWidget*)> showBar_;
    recovery::Writer writer_;

    // The text last loaded or saved, as «Сохранить» would write it.
    QByteArray baseline_;
    // The number of this editor's copy of the current text, and whether that copy exists.
    int number_ = 1;
    bool hasCopy_ = false;
    // The text changed since the last copy was written or dropped.
    bool dirty_ = false;
    QTimer pause_;

    QList<RecoveryStore::Found> offers_;
    QPointer<RecoveryBar> bar_;
    // The shown copy's file changed on disk after it: the next «Восстановить» restores.
    bool confirmChanged_ = false;
    // Messages already shown (each only once).
    QStringList reported_;
    bool writeFailed_ = false;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void(RecoveryStore&)>> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    // Whether the writer thread tried to take this editor's lock (only it reads and writes this).
    bool lockTried_ = false;
    QString folder_;
    std::thread thread_;
};
