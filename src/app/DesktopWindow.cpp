#include "app/DesktopWindow.h"

#include "app/CaptionLabel.h"
#include "app/DeleteKeyButton.h"
#include "app/FileDropTarget.h"
#include "app/HeldUpdates.h"
#include "app/MainWindow.h"
#include "app/Mnemonics.h"
#include "app/RecentFiles.h"
#include "app/RememberingDialogs.h"
#include "app/TaskbarProgress.h"
#include "cardfile/CardFileCommands.h"
#include "form/Core.h"
#include "form/DesktopActions.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QAbstractScrollArea>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {
bool isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }
}

DesktopWindow::DesktopWindow(Core& core, MainWindow& window, RememberingDialogs* dialogs)
    : QObject(&window), core_(core), window_(window) {
    installShortcuts();
    installPageKeys();
    installListKeys();
    installKeyboardClicks();
    installDrops();
    installRecentMenu();
    installIdleWork(dialogs);
    refreshTitle();
}

DesktopWindow::~DesktopWindow() {
    core_.desktop->onPending = nullptr;
    core_.cardFile->onCardFileUsed = nullptr;
}

// ---- Title ----------------------------------------------------------------------------------

void DesktopWindow::refreshTitle() {
    const QString title = core_.desktop->windowTitle();
    if (window_.windowTitle() != title) window_.setWindowTitle(title);
    if (window_.isWindowModified() != core_.p.changed) window_.setWindowModified(core_.p.changed);
}

// ---- Keys -----------------------------------------------------------------------------------

void DesktopWindow::installShortcuts() {
    // The platform's own keys; where the platform names none, the usual ones of Linux desktops.
    MainForm& f = core_.f;
    struct Row { const MenuItem& item; QKeySequence::StandardKey key; const char* fallback; };
    const Row table[] = {
        {f.mnuFileNew, QKeySequence::New, "Ctrl+N"},       {f.mnuFileOpen, QKeySequence::Open, "Ctrl+O"},
        {f.mnuFileSave, QKeySequence::Save, "Ctrl+S"},     {f.mnuFileSaveAs, QKeySequence::SaveAs, "Ctrl+Shift+S"},
        {f.mnuFileExit, QKeySequence::Quit, "Ctrl+Q"},     {f.mnuHelpAbout, QKeySequence::HelpContents, "F1"},
    };
    for (const Row& r : table) {
        QList<QKeySequence> keys = QKeySequence::keyBindings(r.key);
        if (keys.isEmpty()) keys << QKeySequence(QString::fromLatin1(r.fallback));
        if (QAction* a = window_.action(r.item)) a->setShortcuts(keys);
    }
}

void DesktopWindow::stepPage(int step) {
    QTabWidget* tabs = window_.tabs();
    if (!tabs || tabs->count() == 0) return;
    tabs->setCurrentIndex((tabs->currentIndex() + step + tabs->count()) % tabs->count());
}

void DesktopWindow::installPageKeys() {
    const std::pair<QKeySequence, int> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), +1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), +1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
    };
    for (const auto& [key, step] : keys) {
        auto* s = new QShortcut(key, &window_);
        s->setContext(Qt::WindowShortcut);
        const int st = step;
        QObject::connect(s, &QShortcut::activated, this, [this, st] { stepPage(st); });
    }
}

void DesktopWindow::installListKeys() {
    for (QObject* o : window_.findChildren<QObject*>()) {
        const auto* mark = dynamic_cast<const DeleteKeyButton*>(o);
        if (!mark) continue;
        mark->list()->installEventFilter(this);
        removeButtons_[mark->list()] = &mark->remove();
    }
}

void DesktopWindow::installKeyboardClicks() {
    // The arrow buttons beside the lists.
    for (QToolButton* b : window_.findChildren<QToolButton*>()) {
        if (b->arrowType() == Qt::NoArrow) continue;
        b->setFocusPolicy(Qt::StrongFocus);
        b->installEventFilter(this);
    }
    for (QLabel* l : window_.findChildren<QLabel*>()) {
        // Captions that act when clicked (the trigger page's "Speech" and "Music", the setup
        // page's "Play external chime") take the keyboard focus too.
        if (!l->property(kClickableProperty).toBool()) continue;
        l->setFocusPolicy(Qt::StrongFocus);
        // A caption shows that it has the focus.
        l->setStyleSheet(QStringLiteral("QLabel { border: 1px solid transparent; }"
                                        " QLabel:focus { border: 1px dotted palette(highlight); }"));
        l->installEventFilter(this);
    }
}

bool DesktopWindow::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove || e->type() == QEvent::Drop)
        return dropEvent(watched, e);
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;

    if (auto* list = qobject_cast<QListWidget*>(watched)) {
        const auto remove = removeButtons_.find(list);
        if (remove == removeButtons_.end()) return false;
        if (k->key() != Qt::Key_Delete || !list->currentItem() || !list->currentItem()->isSelected()) return false;
        UpdateBatch batch;
        core_.desktop->deleteKey(*remove->second);
        return true;
    }
    if (auto* b = qobject_cast<QToolButton*>(watched)) {
        if (!isEnter(k)) return false;
        if (b->isEnabled()) b->click();
        return true;
    }
    if (auto* l = qobject_cast<QLabel*>(watched)) {
        if (!isEnter(k) && k->key() != Qt::Key_Space) return false;
        // A caption acts on a click: the same press and release a mouse would give.
        const QPointF at = QPointF(l->rect().center());
        const QPointF global = QPointF(l->mapToGlobal(l->rect().center()));
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(l, &press);
        QCoreApplication::sendEvent(l, &release);
        return true;
    }
    return false;
}

// ---- Drops ----------------------------------------------------------------------------------

QStringList DesktopWindow::localFiles(const QMimeData* data) {
    QStringList out;
    if (!data || !data->hasUrls()) return out;
    for (const QUrl& u : data->urls())
        if (u.isLocalFile() && !u.toLocalFile().isEmpty()) out << u.toLocalFile();
    return out;
}

void DesktopWindow::installDrops() {
    for (QObject* o : window_.findChildren<QObject*>()) {
        const auto* t = dynamic_cast<const FileDropTarget*>(o);
        if (!t) continue;
        QWidget* w = t->target();
        w->setAcceptDrops(true);
        // A list takes the drop on its viewport, where the mouse is.
        QWidget* watched = w;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
            watched = area->viewport();
            watched->setAcceptDrops(true);
        }
        watched->installEventFilter(this);
        drops_[watched] = t;
    }
    window_.setAcceptDrops(true);
    window_.installEventFilter(this);
}

bool DesktopWindow::dropEvent(QObject* watched, QEvent* e) {
    const auto target = drops_.find(watched);
    if (target == drops_.end() && watched != &window_) return false;
    auto* d = static_cast<QDropEvent*>(e);
    const QStringList files = localFiles(d->mimeData());
    if (files.isEmpty()) return false;
    if (e->type() != QEvent::Drop) {
        d->acceptProposedAction();
        return true;
    }
    d->acceptProposedAction();
    UpdateBatch batch;
    if (target != drops_.end()) target->second->drop(files);
    else core_.desktop->frmMain_OLEDragDrop(files);
    return true;
}

// ---- Recent files ---------------------------------------------------------------------------

void DesktopWindow::installRecentMenu() {
    QMenu* file = window_.fileMenu();
    QAction* open = window_.action(core_.f.mnuFileOpen);
    if (!file || !open) return;
    const QList<QAction*> actions = file->actions();
    const qsizetype at = actions.indexOf(open);
    QAction* before = at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr;
    recent_ = new QMenu(core_.desktop->mnuFileOpenRecent.caption(), file);
    recent_->setObjectName(core_.desktop->mnuFileOpenRecent.name());
    file->insertMenu(before, recent_);
    mnemonic::assignMenu(file);
    QObject::connect(recent_, &QMenu::aboutToShow, this, [this] { refreshRecentMenu(); });
    core_.cardFile->onCardFileUsed = [this](const QString& path) {
        RecentFiles::add(path);
        refreshRecentMenu();
    };
    refreshRecentMenu();
}

void DesktopWindow::refreshRecentMenu() {
    if (!recent_) return;
    Core& core = core_;
    RecentFiles::fill(recent_, [&core](const QString& path) {
        UpdateBatch batch;
        core.desktop->mnuFileOpenRecent_Click(path);
    });
}

// ---- Files from outside, idle work, progress ------------------------------------------------

void DesktopWindow::bringToFront() {
    if (window_.isMinimized()) window_.setWindowState((window_.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window_.show();
    window_.raise();
    window_.activateWindow();
}

void DesktopWindow::handOver(const QStringList& paths) {
    bringToFront();
    UpdateBatch batch;
    core_.desktop->frmMain_HandOver(paths);
}

void DesktopWindow::installIdleWork(RememberingDialogs* dialogs) {
    Core& core = core_;
    core.desktop->onPending = [this, &core] {
        QTimer::singleShot(0, this, [&core] { UpdateBatch batch; core.desktop->runPending(); });
    };
    taskbar_ = new TaskbarProgress(this);
    for (QProgressBar* bar : window_.findChildren<QProgressBar*>()) taskbar_->follow(bar);
    if (dialogs) {
        dialogs->onBusy = [&core](bool busy) {
            if (busy) core.desktop->beginBusy();
            else core.desktop->endBusy();
        };
        TaskbarProgress* taskbar = taskbar_;
        dialogs->onLongWork = [taskbar](bool on) { taskbar->setVisible(on); };
        dialogs->onProgress = [taskbar](int done, int total) { taskbar->setProgress(double(done) / total); };
    }
    // The title follows every handler: it is brought up to date whenever the event loop
    // has nothing more to do.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { refreshTitle(); });
}
