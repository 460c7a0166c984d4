#include "app/MainWindow.h"

#include "app/Binder.h"
#include "app/PageViews.h"
#include "cardfile/CardFileCommands.h"
#include "model/Core.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenuBar>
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
    using Builder = QWidget* (*)(Core&, QWidget*);
    const Builder builders[5] = {buildSpeechPage, buildMusicPage, buildTriggerPage, buildSetupPage, buildCreateCardPage};
    for (int i = 0; i < 5; ++i) {
        // Each tab shows its page frame; the frame holds the page.
        auto* frame = new QGroupBox(tabs_);
        Frame& fa = f.frameArea(i + 1);
        frame->setObjectName(fa.name());
        frame->setTitle(bind::labelText(fa.caption()));
        auto* lay = new QVBoxLayout(frame);
        lay->addWidget(builders[i](core, frame));
        tabs_->addTab(frame, f.Tabs.tabCaptions[i]);
    }
    QObject::connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) { core_.f.Tabs.select(i + 1); });
    f.Tabs.setListener([this](ControlEvent e, int) {
        if (e != ControlEvent::Selection) return;
        QSignalBlocker b(tabs_);
        tabs_->setCurrentIndex(core_.f.Tabs.selectedIndex() - 1);
    });
    setCentralWidget(tabs_);

    bind::statusBar(statusBar(), f.sbStatusBar);
    statusBar()->setSizeGripEnabled(true);

    core.endProgram = [this] { closeByProgram(); };
    resize(900, 640);
}

void MainWindow::buildMenus() {
    MainForm& f = core_.f;
    QMenu* file = menuBar()->addMenu(f.mnuFile.caption());
    file->setObjectName(f.mnuFile.name());
    for (MenuItem* m : f.fileMenu()) {
        if (m->isSeparator()) { file->addSeparator(); continue; }
        QAction* a = file->addAction(m->caption());
        a->setObjectName(m->name());
        a->setEnabled(m->enabled());
        QObject::connect(a, &QAction::triggered, this, [m] { m->click(); });
    }
    QMenu* help = menuBar()->addMenu(f.mnuHelp.caption());
    help->setObjectName(f.mnuHelp.name());
    QAction* about = help->addAction(f.mnuHelpAbout.caption());
    about->setObjectName(f.mnuHelpAbout.name());
    QObject::connect(about, &QAction::triggered, this, [this] { core_.f.mnuHelpAbout.click(); });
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
            b->click();
            return;
        }
    }
    QMainWindow::keyPressEvent(e);
}
