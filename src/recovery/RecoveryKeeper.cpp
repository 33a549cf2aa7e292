#include "recovery/RecoveryKeeper.h"

#include "core/Messages.h"
#include "core/PlatformError.h"
#include "core/Shared.h"
#include "core/Surface.h"
#include "core/TextFiles.h"
#include "editor/SourceEditor.h"
#include "recovery/RecoveryBar.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QWidget>
#include <cerrno>

RecoveryKeeper::RecoveryKeeper(Shared& state, SourceEditor& editor, Surface& surface,
                               QWidget* window, std::function<void(QWidget*)> showBar,
                               const QString& folder)
    : state_(state), editor_(editor), surface_(surface), showBar_(std::move(showBar)),
      writer_(this_writer()), baseline_(editor.wholeText()), folder_(folder) {
    pause_.setSingleShot(true);
    pause_.setInterval(2000);
    connect(&pause_, &QTimer::timeout, this, [this] { write(false); });
    connect(&editor_, &SourceEditor::textChanged, this, [this] {
        dirty_ = true;
        pause_.start();
    });
    if (window)
        window->installEventFilter(this);
    thread_ = std::thread([this] { run(); });
}

RecoveryKeeper::~RecoveryKeeper() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void RecoveryKeeper::watchCommands(HandlerMap& handlers, const QList<HandlerId>& replacing,
                                   const QList<HandlerId>& filing,
                                   const QList<HandlerId>& filingSometimes) {
    QList<HandlerId> all = replacing;
    for (const QList<HandlerId>* list : {&filing, &filingSometimes})
        for (const HandlerId& key : *list)
            if (!all.contains(key))
                all << key;
    for (const HandlerId& key : all) {
        const auto handler = handlers.value(key);
        if (!handler)
            continue;
        const bool replaces = replacing.contains(key);
        const bool files = filing.contains(key);
        const bool sometimes = !files && filingSometimes.contains(key);
        handlers.insert(key, [this, handler, replaces, files, sometimes] {
            // The text is taken only when it is unsaved: otherwise it is the baseline.
            const bool unsaved = replaces && !textIs(baseline_);
            const QByteArray before = unsaved ? editor_.wholeText() : baseline_;
            const QString path = state_.fullfilename;
            const quint64 saves = state_.sourceSaves;
            // Also when the command fails half way: what it did to the text counts. Another
            // file opened replaces the text even when its text is the same.
            const auto after = qScopeGuard([&] {
                if (replaces && (!textIs(before) || state_.fullfilename != path))
                    replaced(before, path);
                if (files || (sometimes && state_.sourceSaves != saves))
                    takeFileText();
            });
            handler();
        });
    }
}

void RecoveryKeeper::replaced(const QByteArray& before, const QString& path) {
    // The text that went is kept when it was not saved; the next text gets a copy of its own.
    if (before != baseline_)
        writeCopy(before, path, true);
    else
        dropCopy();
    ++number_;
    hasCopy_ = false;
    QTimer::singleShot(0, this, [this] { lookForCopies(); });
}

void RecoveryKeeper::post(std::function<void(RecoveryStore&)> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void RecoveryKeeper::run() {
    RecoveryStore store(folder_);
    if (!store.usable())
        QMetaObject::invokeMethod(
            this, [this, problem = store.problem()] { report(problem); }, Qt::QueuedConnection);
    for (;;) {
        std::function<void(RecoveryStore&)> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (jobs_.empty()) {
                idle_.notify_all();
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
        }
        job(store);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            busy_ = false;
        }
        idle_.notify_all();
    }
}

void RecoveryKeeper::flush() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

bool RecoveryKeeper::textIs(const QByteArray& text) const {
    // Compared in place: the text of a large file is not copied for it.
    if (editor_.lineCount() == 0)
        return text.isEmpty();
    const QByteArrayView document = editor_.documentBytes();
    return text.size() == document.size() + 1 && text.endsWith('\n') &&
           QByteArrayView(text).first(document.size()) == document;
}

bool RecoveryKeeper::modified() const {
    return !textIs(baseline_);
}

void RecoveryKeeper::checkpoint() {
    write(false);
}

void RecoveryKeeper::write(bool leaving) {
    writeCopy(editor_.wholeText(), state_.fullfilename, leaving);
}

void RecoveryKeeper::writeCopy(const QByteArray& text, const QString& path, bool leaving) {
    pause_.stop();
    dirty_ = false;
    if (text == baseline_) {
        dropCopy();
        return;
    }
    const QString name = recovery::copy_name(writer_.token, number_);
    recovery::CopyHeader header;
    header.path = path;
    header.time = QDateTime::currentDateTimeUtc();
    header.time.setTime(
        QTime(header.time.time().hour(), header.time.time().minute(), header.time.time().second()));
    header.writer = writer_;
    header.left = leaving;
    header.length = text.size();
    hasCopy_ = true;
    post([this, name, header, text](RecoveryStore& store) {
        // Without its lock an editor's copies would look like those of a gone one: none is
        // written. It is taken before the first copy, so a start that writes none makes no
        // file; until then this editor has no copy another one could mistake.
        if (store.usable() && !store.locked() && !lockTried_) {
            lockTried_ = true;
            QString reason;
            if (!store.takeLock(writer_.token, &reason))
                QMetaObject::invokeMethod(
                    this, [this, reason] { writeFailed(recovery::cannot_write_text(reason)); },
                    Qt::QueuedConnection);
        }
        if (!store.locked())
            return;
        // The header and the text are written one after the other: the text is not copied.
        const int error = store.write(name, recovery::encode_header(header, text.size()), text);
        QMetaObject::invokeMethod(
            this,
            [this, error] {
                if (error)
                    writeFailed(recovery::cannot_write_text(msg::reason(error)));
                else
                    writeFailed_ = false;
            },
            Qt::QueuedConnection);
    });
}

void RecoveryKeeper::dropCopy() {
    if (hasCopy_)
        post([name = recovery::copy_name(writer_.token, number_)](RecoveryStore& store) {
            store.remove(name);
        });
    hasCopy_ = false;
}

void RecoveryKeeper::takeFileText() {
    // Loaded or saved when the file, as «Сохранить» would write it back, is the text.
    if (state_.fullfilename.isEmpty())
        return;
    QByteArray file;
    try {
        file = textfiles::readBytes(state_.fullfilename);
    } catch (const PlatformError&) {
        return;
    }
    QByteArray saved = recovery::saved_form(file);
    if (textIs(saved)) {
        baseline_ = std::move(saved);
        pause_.stop();
        dirty_ = false;
        dropCopy();
    }
}

void RecoveryKeeper::lookForCopies(bool atStart) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const recovery::Writer here = writer_;
    post([this, atStart, now, here](RecoveryStore& store) {
        RecoveryStore::Scan scan = store.scan(atStart, now);
        QList<RecoveryStore::Found> offered;
        for (const RecoveryStore::Found& c : scan.copies) {
            const recovery::CopyHeader& h = c.header;
            if (h.writer.token == here.token && !h.left)
                continue; // this editor's copy of the text it holds
            if (recovery::offerable(h, here, store.lockHeld(h.writer.token)))
                offered << c;
        }
        QMetaObject::invokeMethod(
            this, [this, offered, refused = scan.refused] { showOffers(offered, refused); },
            Qt::QueuedConnection);
    });
}

void RecoveryKeeper::showOffers(const QList<RecoveryStore::Found>& found,
                                const QStringList& problems) {
    // One line for the whole look, however many files it passed over.
    report(recovery::files_refused_text(problems));
    QList<recovery::CopyHeader> headers;
    for (const RecoveryStore::Found& f : found)
        headers << f.header;
    offers_.clear();
    for (int i : recovery::offer_order(headers))
        offers_ << found.at(i);
    if (offers_.isEmpty() && !bar_)
        return;
    if (!bar_) {
        bar_ = new RecoveryBar;
        connect(bar_, &RecoveryBar::restoreClicked, this, &RecoveryKeeper::restore);
        connect(bar_, &RecoveryBar::deleteClicked, this, &RecoveryKeeper::deleteCopy);
        if (showBar_)
            showBar_(bar_);
    }
    showFirstOffer();
}

void RecoveryKeeper::showFirstOffer() {
    confirmChanged_ = false;
    if (offers_.isEmpty()) {
        if (bar_) {
            // A keyboard user who pressed the last button goes on in the editor, not wherever
            // the focus would fall.
            if (bar_->isAncestorOf(QApplication::focusWidget()))
                editor_.setFocus();
            bar_->hide();
            // So that the bar, shown again, tells its text even when it is the same.
            bar_->setText(QString());
        }
        return;
    }
    // Shown first, so that the text arrives as a change of a visible label, which a screen
    // reader speaks.
    bar_->show();
    bar_->setText(recovery::bar_text(offers_.first().header, int(offers_.size()) - 1,
                                     QDateTime::currentDateTime()));
}

void RecoveryKeeper::writeFailed(const QString& text) {
    // Said once until a copy is written again; typing and saving go on.
    if (!writeFailed_)
        surface_.setMessage(text);
    writeFailed_ = true;
}

void RecoveryKeeper::report(const QString& text) {
    if (text.isEmpty() || reported_.contains(text))
        return;
    reported_ << text;
    surface_.setMessage(text);
}

void RecoveryKeeper::restore() {
    if (offers_.isEmpty())
        return;
    const RecoveryStore::Found copy = offers_.first();
    const QString& path = copy.header.path;
    if (!path.isEmpty() && !confirmChanged_) {
        const QFileInfo file(path);
        if (file.exists() &&
            file.lastModified().toSecsSinceEpoch() > copy.header.time.toSecsSinceEpoch()) {
            confirmChanged_ = true;
            bar_->setText(
                recovery::changed_on_disk_text(copy.header, QDateTime::currentDateTime()));
            return;
        }
    }
    post([this, copy](RecoveryStore& store) {
        auto text = std::make_shared<QByteArray>();
        const bool ok = store.readText(copy.name, text.get(), nullptr);
        // What the text will be compared with, the file as «Сохранить» would write it back,
        // is read here too: for a large file that is as much work as the copy.
        auto file = std::make_shared<QByteArray>();
        const QString& filePath = copy.header.path;
        if (ok && !filePath.isEmpty() && QFileInfo::exists(filePath)) {
            try {
                *file = recovery::saved_form(textfiles::readBytes(filePath));
            } catch (const PlatformError&) {
            }
        }
        QMetaObject::invokeMethod(
            this,
            [this, copy, ok, text, file] {
                if (ok) {
                    finishRestore(copy, *text, *file);
                    return;
                }
                if (!offers_.isEmpty() && offers_.first().name == copy.name)
                    offers_.removeFirst();
                showFirstOffer();
            },
            Qt::QueuedConnection);
    });
}

void RecoveryKeeper::finishRestore(const RecoveryStore::Found& copy, const QByteArray& text,
                                   const QByteArray& file) {
    // As when the file is opened: the path, its folder and the caption follow; the text is the
    // file's unsaved text, one undo step, and nothing is written to the file.
    const QByteArray before = editor_.wholeText();
    const QString oldPath = state_.fullfilename;
    editor_.setWholeText(text);
    replaced(before, oldPath);
    const QString& path = copy.header.path;
    state_.fullfilename = path;
    state_.dirfile = folder_of(path) + state_.st_p;
    if (!path.isEmpty())
        surface_.setCaption(path);
    // The file's text (empty when there is none), so the restored text counts as modified.
    baseline_ = file;
    write(false);
    post([name = copy.name](RecoveryStore& store) { store.remove(name); });
    if (!offers_.isEmpty() && offers_.first().name == copy.name)
        offers_.removeFirst();
    showFirstOffer();
    editor_.setFocus();
}

void RecoveryKeeper::deleteCopy() {
    if (offers_.isEmpty())
        return;
    post([name = offers_.first().name](RecoveryStore& store) { store.remove(name); });
    offers_.removeFirst();
    showFirstOffer();
}

bool RecoveryKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate && dirty_) {
        write(false);
    } else if (event->type() == QEvent::Close) {
        // The text goes with the window: it is kept when it was not saved.
        write(true);
        flush();
    }
    return QObject::eventFilter(watched, event);
}
