// The windows and dialogs on a desktop: where they open, what fits a small screen, what
// their titles and filters show.
#include "app/Binder.h"
#include "app/MainWindow.h"
#include "app/PageParts.h"
#include "app/PageViews.h"
#include "app/QtDialogs.h"
#include "support/TestCore.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(WindowPlacement, AWindowFitsTheWorkingAreaAndStaysCentredWhereItCan) {
    using parts::FrameAllowance;
    using parts::TitleAllowance;
    struct Row { QSize wanted; QRect area; QRect centre; QRect expected; };
    const QRect big(0, 0, 1920, 1080), small(0, 0, 800, 600), panel(0, 28, 800, 572);
    const Row rows[] = {
        // Room enough: the wanted size, centred.
        {{900, 640}, big, big, {510, 220, 900, 640}},
        // 800x600: no wider or higher than the area less the window frame.
        {{900, 640}, small, small, {8, 40, 800 - FrameAllowance, 600 - FrameAllowance - TitleAllowance}},
        {{900, 640}, panel, panel, {8, 68, 800 - FrameAllowance, 572 - FrameAllowance - TitleAllowance}},
        // Centred on its owner, but kept inside the area.
        {{327, 649}, small, {0, 0, 784, 552}, {228, 40, 327, 552}},
        {{300, 200}, big, {1700, 900, 400, 300}, {1612, 872, 300, 200}},
    };
    for (const Row& r : rows) {
        const QRect got = parts::placeWindow(r.wanted, r.area, r.centre);
        EXPECT_EQ(got, r.expected) << r.wanted.width() << "x" << r.wanted.height();
        EXPECT_TRUE(r.area.contains(got.adjusted(-FrameAllowance / 2, -TitleAllowance, FrameAllowance / 2, FrameAllowance / 2)));
    }
}

TEST(WindowPlacement, TheMainWindowOpensWithinTheScreenAndFitsEightHundredBySixHundred) {
    TestCore t;
    MainWindow w(*t);
    w.show();
    const QRect area = w.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(w.geometry()));
    // Whatever the pages hold, the window can be as small as an 800x600 screen allows.
    const QSize least = w.minimumSizeHint();
    EXPECT_LE(least.width(), 800 - parts::FrameAllowance);
    EXPECT_LE(least.height(), 600 - parts::FrameAllowance - parts::TitleAllowance - 28);
    w.resize(800 - parts::FrameAllowance, 600 - parts::FrameAllowance - parts::TitleAllowance - 28);
    QApplication::processEvents();
    for (const char* name : {"buttAddLang", "buttDelLang", "buttAddSpFile"}) {
        auto* b = w.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        EXPECT_TRUE(b->isVisible()) << name;
    }
    EXPECT_TRUE(w.statusBar()->isVisible());
    EXPECT_LE(w.statusBar()->geometry().bottom(), w.height());
}

TEST(WindowPlacement, TheDisplayTextWindowBelongsToTheMainWindowAndEscapeCancels) {
    TestCore t;
    MainWindow main(*t);
    main.show();
    std::unique_ptr<QWidget> w(buildSystemTextWindow(t->f.systemText, &main));
    EXPECT_EQ(w->parentWidget(), &main);
    EXPECT_TRUE(w->isWindow());
    w->show();
    const QRect area = w->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(w->geometry()));
    EXPECT_LE((w->geometry().center() - main.geometry().center()).manhattanLength(), 4);

    // Escape runs Cancel: the records keep their text, the box its typing.
    auto* box = w->findChild<QLineEdit*>("txtSystemText(3)");
    ASSERT_TRUE(box);
    const QString before = t.p().systemTexts[3].group.toText();
    box->setFocus();
    QTest::keyClicks(box, "X");
    t.p().changed = false;
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(t.dialogs.formsHidden, QStringList{"frmSystemText"});
    EXPECT_FALSE(t.p().changed);  // nothing was stored
    EXPECT_EQ(t.p().systemTexts[3].group.toText(), before);
    EXPECT_EQ(box->text(), before + "X");

    // Made small, the rows scroll and Save and Cancel stay in sight.
    w->resize(420, 260);
    QApplication::processEvents();
    for (const char* name : {"buttSystemTextSave", "buttSystemTextCancel"}) {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(b);
        const QRect inWindow(b->mapTo(w.get(), QPoint(0, 0)), b->size());
        EXPECT_TRUE(w->rect().contains(inWindow)) << name;
    }
}

// Runs `look` on the modal dialog the call opens, then closes it.
template <class Call, class Look>
void withModal(Call call, Look look) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* m = QApplication::activeModalWidget();
        ASSERT_TRUE(m);
        seen = true;
        look(m);
        if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
    });
    call();
    EXPECT_TRUE(seen);
}

TEST(WindowPlacement, MessageBoxesAndPromptsAreWideEnoughForTheirTitle) {
    QWidget owner;
    QtDialogs d(&owner);
    auto wideEnough = [](QWidget* m) {
        EXPECT_GE(m->width(), QtDialogs::widthForTitle(m->windowTitle(), m->font())) << m->windowTitle().toStdString();
        EXPECT_EQ(m->windowTitle(), "ZEV300 Loadwise");
    };
    withModal([&] { d.message("File not found.", MsgIcon::Exclamation); }, wideEnough);
    withModal([&] { d.message("Sure?", MsgIcon::Question, MsgButtons::YesNo); }, wideEnough);
    withModal([&] { EXPECT_EQ(d.inputBox("Name:", {}, "x"), ""); }, wideEnough);
}

// The list choice offers its rows and nothing typed; OK gives the row chosen, Cancel none.
TEST(WindowPlacement, TheListChoiceGivesOneOfItsRows) {
    QWidget owner;
    QtDialogs d(&owner);
    const QStringList rows = {"Hello", "Bye", "Rock/R1"};
    withModal([&] { EXPECT_EQ(d.pickItem("Play:", "Import GPX", rows), std::nullopt); }, [](QWidget*) {});
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        seen = true;
        EXPECT_EQ(dlg->windowTitle(), "Import GPX");
        EXPECT_EQ(dlg->comboBoxItems(), rows);
        EXPECT_FALSE(dlg->isComboBoxEditable());
        dlg->setTextValue("Rock/R1");
        dlg->accept();
    });
    EXPECT_EQ(d.pickItem("Play:", "Import GPX", rows), "Rock/R1");
    EXPECT_TRUE(seen);
}

TEST(WindowPlacement, AMessageListingManyFilesKeepsItsButtonOnTheScreen) {
    QWidget owner;
    QtDialogs d(&owner);
    QStringList files;
    for (int i = 0; i < 150; ++i) files << QStringLiteral("/music/missing/track %1.mp3").arg(i);
    const QString text = files.join(QStringLiteral("\r\n"));
    withModal([&] { d.message(text, MsgIcon::Exclamation); }, [&](QWidget* m) {
        const QRect screen = m->screen()->availableGeometry();
        EXPECT_LE(m->height(), screen.height());
        auto* ok = m->findChild<QPushButton*>();
        ASSERT_TRUE(ok);
        EXPECT_TRUE(m->rect().contains(QRect(ok->mapTo(m, QPoint(0, 0)), ok->size())));
        // The text is whole, only scrolled.
        auto* label = m->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), text);
    });
}

// Names and paths in captions, messages and prompts are shown as written: a title or file
// name that looks like markup is not rendered as markup.
TEST(WindowPlacement, CaptionsMessagesAndPromptsShowNamesAsWritten) {
    const QString name = QStringLiteral("<h1>Big</h1><b>bold</b>.mp3");
    // A label renders its text as markup when its format is rich text, or automatic and
    // the text looks like markup.
    auto showsWhole = [&](QLabel* l) {
        ASSERT_TRUE(l);
        EXPECT_TRUE(l->text().contains(name));
        const bool markup = l->textFormat() == Qt::RichText ||
                            (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
        EXPECT_FALSE(markup) << l->text().toStdString();
    };
    Label caption(QStringLiteral("lblTrig"));
    caption.setCaption(name);
    QLabel shown;
    bind::label(&shown, caption);
    showsWhole(&shown);

    QWidget owner;
    QtDialogs d(&owner);
    auto messageLabel = [&](QWidget* m) { showsWhole(m->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))); };
    withModal([&] { d.message(QStringLiteral("The file /tmp/%1 is not an MP3 file.").arg(name), MsgIcon::Exclamation); }, messageLabel);
    auto promptLabel = [&](QWidget* m) { showsWhole(m->findChild<QLabel*>()); };
    withModal([&] { d.inputBox(QStringLiteral("New name for %1:").arg(name), {}, QString()); }, promptLabel);
}

TEST(WindowPlacement, FileDialogsShowTheFiltersAsWrittenAndMatchAnyCase) {
    struct Row { const char* filter; QStringList shown; };
    const Row rows[] = {
        {"MP3 files (*.mp3)|*.mp3", {"MP3 files (*.mp3)"}},
        {"ZEV-300 Card files (*.crd3)|*.crd3", {"ZEV-300 Card files (*.crd3)"}},
        {"Playlists|*.m3u;*.txt|All files (*.*)|*.*", {"Playlists (*.m3u *.txt)", "All files (*.*)"}},
        {"Old cards (*.crd)|*.crd;*.cr1", {"Old cards (*.crd *.cr1)"}},
    };
    for (const Row& r : rows) EXPECT_EQ(QtDialogs::nameFilters(QString::fromLatin1(r.filter)), r.shown) << r.filter;

    QTemporaryDir dir;
    for (const char* name : {"a.mp3", "B.MP3", "c.Mp3", "d.txt", "e.mp3.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    FileDialogRequest req;
    req.title = "Choose MP3 File";
    req.filter = "MP3 files (*.mp3)|*.mp3";
    req.initialDir = dir.path();
    QFileDialog dlg;
    QtDialogs::configure(dlg, req);
    dlg.show();
    auto* view = dlg.findChild<QListView*>("listView");
    ASSERT_TRUE(view);
    auto listed = [&] {
        QStringList names;
        const QModelIndex root = view->rootIndex();
        for (int i = 0; i < view->model()->rowCount(root); ++i)
            names << view->model()->index(i, 0, root).data().toString();
        names.sort();
        return names;
    };
    const QStringList mp3s{"B.MP3", "a.mp3", "c.Mp3"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed() == mp3s; }, 5000)) << listed().join(' ').toStdString();
    EXPECT_EQ(dlg.windowTitle(), "Choose MP3 File");
    EXPECT_EQ(dlg.selectedNameFilter(), "MP3 files (*.mp3)");

    // Without a title of its own a dialog keeps Qt's ("Save As").
    FileDialogRequest save;
    save.save = true;
    save.filter = "ZEV-300 Card files (*.crd3)|*.crd3";
    QFileDialog saveDlg;
    QtDialogs::configure(saveDlg, save);
    EXPECT_EQ(saveDlg.windowTitle(), QFileDialog::tr("Save As"));
}

}
