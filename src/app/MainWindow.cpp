#include "app/MainWindow.h"

#include "app/Binder.h"
#include "app/Mnemonics.h"
#include "app/HeldUpdates.h"
#include "app/PageParts.h"
#include "app/PageViews.h"
#include "cardfile/CardFileCommands.h"
#include "form/Core.h"

#include <QApplication>
#include <functional>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

MainWindow::MainWindow(Core& core) : core_(core) {
    MainForm& f = core.f;
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(f.frmMain.caption());
    buildMenus();

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("Tabs"));
    const std::function<QWidget*(QWidget*)> builders[5] = {
        [&](QWidget* parent) { return buildSpeechPage(f.speech, core.p, *core.drops, parent); },
        [&](QWidget* parent) { return buildMusicPage(f.music, core.p, *core.drops, parent); },
        [&](QWidget* parent) { return buildTriggerPage(f.trig, core.p, parent); },
        [&](QWidget* parent) { return buildSetupPage(f.setup, core.p, parent); },
        [&](QWidget* parent) { return buildCreateCardPage(f.create, *core.creator, core.dialogs(), parent); }};
    for (int i = 0; i < 5; ++i) {
        // Each tab shows its page frame; the frame holds the page under its caption.
        auto* frame = new QWidget(tabs_);
        Frame& fa = f.frameArea(i + 1);
        frame->setObjectName(fa.name());
        auto* lay = new QVBoxLayout(frame);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        auto* heading = new QLabel(bind::labelText(fa.caption()), frame);
        heading->setTextFormat(Qt::PlainText);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        lay->addWidget(heading);
        // On a small screen a page scrolls rather than push the window off the screen.
        auto* scroll = new QScrollArea(frame);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        QWidget* page = builders[i](scroll);
        scroll->setWidget(page);
        page->setAutoFillBackground(false);
        scroll->viewport()->setAutoFillBackground(false);
        lay->addWidget(scroll, 1);
        // The caption stands where the page's content begins, not against the edge.
        const QMargins m = page->layout() ? page->layout()->contentsMargins() : QMargins();
        heading->setContentsMargins(m.left(), m.top(), m.right(), 0);
        tabs_->addTab(frame, f.Tabs.tabCaptions[i]);
    }
    bind::tabWidget(tabs_, f.Tabs, f.FrameArea);
    setCentralWidget(tabs_);

    bind::statusBar(statusBar(), f.sbStatusBar);
    statusBar()->setSizeGripEnabled(true);

    core.endProgram = [this] { closeByProgram(); };
    mnemonic::assignWindow(*this);
    fitToScreen();
}

void MainWindow::buildMenus() {
    MainForm& f = core_.f;
    QMenu* file = menuBar()->addMenu(f.mnuFile.caption());
    bind::menu(file, f.mnuFile);
    fileMenu_ = file;
    auto add = [this](QMenu* menu, MenuItem& m) {
        QAction* a = menu->addAction(m.caption());
        bind::action(a, m);
        actions_[&m] = a;
    };
    for (MenuItem* m : f.fileMenu()) add(file, *m);
    QMenu* help = menuBar()->addMenu(f.mnuHelp.caption());
    bind::menu(help, f.mnuHelp);
    add(help, f.mnuHelpAbout);
}

QAction* MainWindow::action(const MenuItem& item) const {
    const auto it = actions_.find(&item);
    return it == actions_.end() ? nullptr : it->second;
}

MainWindow::~MainWindow() {
    // The core may outlive the window: it must not end a program through a dead window.
    core_.endProgram = nullptr;
}

void MainWindow::fitToScreen() {
    const QSize preferred(PreferredWidth, PreferredHeight);
    if (QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        setGeometry(parts::placeWindow(preferred, area, area));
    } else {
        resize(preferred);
    }
}

void MainWindow::closeByProgram() {
    closingByProgram_ = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* e) {
    if (!closingByProgram_ && e->spontaneous() && !core_.cardFile->Form_QueryUnload()) {
        e->ignore();
        return;
    }
    // Ending the program closes every other window too.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this) w->close();
    e->accept();
}

void MainWindow::keyPressEvent(QKeyEvent* e) {
    // Enter presses the window's default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (Button* b = core_.f.defaultRole.holder; b && b->enabled() && b->visible()) {
            UpdateBatch batch;
            b->click();
            return;
        }
    }
    QMainWindow::keyPressEvent(e);
}
