// The window on a desktop: shortcuts, keys on lists and arrow buttons, the title, drops,
// Open Recent across two starts, the remembered dialog folders, waiting while busy, and
// the task-bar progress.
#include "app/CaptionLabel.h"
#include "app/DesktopWindow.h"
#include "app/MainWindow.h"
#include "app/RecentFiles.h"
#include "app/RememberingDialogs.h"
#include "app/TaskbarProgress.h"
#include "cardfile/CardFileCommands.h"
#include "content/DropHandlers.h"
#include "content/FolderImport.h"
#include "content/MediaFile.h"
#include "form/ControlRegistry.h"
#include "form/DesktopActions.h"
#include "model/RecordKinds.h"
#include "form/StartUp.h"
#include "support/TestCore.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QEventLoop>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>
#include <functional>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Each test keeps its remembered state in a configuration folder of its own.
class DesktopWindowTest : public ::testing::Test {
protected:
    QTemporaryDir config;
    QTemporaryDir files;
    void SetUp() override { qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit()); }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

    QString file(const QString& name, qint64 bytes = 10) {
        const QString p = files.filePath(name);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.resize(bytes);
        return p;
    }
};

struct Window {
    TestCore t;
    MainWindow w{*t};
    DesktopWindow d{*t, w};
    explicit Window() { w.show(); }
    template <class W> W* child(const QString& name) {
        W* c = w.findChild<W*>(name);
        EXPECT_TRUE(c) << qPrintable(name);
        return c;
    }
};

// Lets the event loop run until it has nothing left to do and waits, as between two
// operator actions.
void idle() {
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

void drop(QWidget* target, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    data.setUrls(urls);
    const QPointF at(target->rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
    ASSERT_TRUE(dropped.isAccepted());
}

TEST_F(DesktopWindowTest, StandardShortcutsLeaveTheMenuCaptionsAsTheyAre) {
    Window x;
    struct Row { const char* action; const char* caption; const char* keys; };
    const Row table[] = {
        {"mnuFileNew", "&New", "Ctrl+N"},          {"mnuFileOpen", "&Open...", "Ctrl+O"},
        {"mnuFileSave", "&Save", "Ctrl+S"},        {"mnuFileSaveAs", "S&ave As...", "Ctrl+Shift+S"},
        {"mnuFileExit", "E&xit", "Ctrl+Q"},        {"mnuHelpAbout", "&About ", "F1"},
    };
    for (const Row& r : table) {
        QAction* a = x.child<QAction>(QString::fromLatin1(r.action));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(), QString::fromLatin1(r.caption));
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(r.keys))) << r.action;
    }
    // Open Recent follows Open...
    QMenu* fileMenu = x.child<QMenu>(QStringLiteral("mnuFile"));
    const auto actions = fileMenu->actions();
    const auto open = actions.indexOf(x.child<QAction>(QStringLiteral("mnuFileOpen")));
    ASSERT_GE(open, 0);
    EXPECT_EQ(actions[open + 1]->menu(), x.d.recentMenu());
    EXPECT_EQ(actions[open + 1]->text(), "Open &Recent");

    // The keys act: F1 opens About, the page keys step through the pages and run the switch.
    x.w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&x.w));
    QTest::keyClick(&x.w, Qt::Key_F1);
    EXPECT_EQ(x.t.dialogs.formsShown, QStringList{"frmAbout"});
    struct Step { Qt::Key key; Qt::KeyboardModifiers mods; int page; };
    const Step steps[] = {
        {Qt::Key_PageDown, Qt::ControlModifier, 2},
        {Qt::Key_Tab, Qt::ControlModifier, 3},
        {Qt::Key_PageUp, Qt::ControlModifier, 2},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {Qt::Key_PageUp, Qt::ControlModifier, 5},  // round from the first to the last
        {Qt::Key_PageDown, Qt::ControlModifier, 1},
    };
    // From a text box too, where the keys could be taken for the text.
    QLineEdit* entry = x.child<QLineEdit>(QStringLiteral("txtNewLang"));
    entry->setFocus();
    QTest::keyClick(entry, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(x.t.f().frontFrame, 2);
    QTest::keyClick(x.w.tabs()->currentWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(x.t.f().frontFrame, 1);
    for (const Step& s : steps) {
        QTest::keyClick(x.w.tabs()->currentWidget(), s.key, s.mods);
        EXPECT_EQ(x.t.f().frontFrame, s.page);
        EXPECT_EQ(x.w.tabs()->currentIndex(), s.page - 1);
    }
}

TEST_F(DesktopWindowTest, DeleteAndArrowKeysWorkTheListsWithoutAMouse) {
    Window x;
    Project& p = x.t.p();
    for (const char* lang : {"EN", "DE", "FR"}) {
        x.t.f().speech.txtNewLang.setText(QString::fromLatin1(lang));
        x.t.f().speech.buttAddLang.click();
    }
    auto* langs = x.child<QListWidget>(QStringLiteral("lstLangs"));
    auto* down = x.child<QToolButton>(QStringLiteral("imgLangsDn"));
    ASSERT_TRUE(langs && down);
    EXPECT_EQ(down->focusPolicy(), Qt::StrongFocus);

    langs->setCurrentRow(0);
    EXPECT_EQ(p.lstLangs.listIndex(), 0);
    QTest::keyClick(down, Qt::Key_Return);
    EXPECT_EQ(p.lstLangs.rows(), (QStringList{"DE", "EN", "FR"}));
    QTest::keyClick(down, Qt::Key_Space);
    EXPECT_EQ(p.lstLangs.rows(), (QStringList{"DE", "FR", "EN"}));

    langs->setFocus();
    langs->setCurrentRow(1);
    QTest::keyClick(langs, Qt::Key_Delete);
    EXPECT_EQ(p.lstLangs.rows(), (QStringList{"DE", "EN"}));
    EXPECT_EQ(langs->count(), 2);

    // With Remove disabled the key only beeps.
    x.t.f().speech.buttDelLang.setEnabled(false);
    QTest::keyClick(langs, Qt::Key_Delete);
    EXPECT_EQ(p.lstLangs.count(), 2);
    EXPECT_GE(x.t.dialogs.beeps, 1);
}

// The buttons a script's Enter clicks itself are exactly the window's arrow buttons, which
// take the focus and act on Enter.
TEST_F(DesktopWindowTest, PictureButtonsAreTheArrowsOfTheWindow) {
    Window x;
    const ControlRegistry reg(x.t.f(), x.t.p());
    QStringList pictures, arrows;
    for (const ControlEntry& e : reg.controls(ControlRegistry::mainWindow()))
        if (auto* b = dynamic_cast<Button*>(e.control); b && b->picture) pictures << b->name();
    for (QToolButton* b : x.w.findChildren<QToolButton*>())  // the tab bar's scroll arrows stand for no control
        if (b->arrowType() != Qt::NoArrow && reg.find(b->objectName())) arrows << b->objectName();
    pictures.sort();
    arrows.sort();
    EXPECT_EQ(pictures, arrows);
    EXPECT_EQ(pictures.size(), 8);  // up and down beside each of the four lists
}

// Counts the clicks a caption gets.
class ClickCounter : public QObject {
public:
    int clicks = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) ++clicks;
        return false;
    }
};

TEST_F(DesktopWindowTest, ClickableCaptionsAnswerSpaceAndEnter) {
    TestCore t;
    MainWindow w(*t);
    auto* caption = new QLabel(QStringLiteral("Play external chime"), w.tabs()->widget(3));
    caption->setProperty(kClickableProperty, true);
    auto* plain = new QLabel(QStringLiteral("File Size:"), w.tabs()->widget(3));
    ClickCounter counter, plainCounter;
    caption->installEventFilter(&counter);
    plain->installEventFilter(&plainCounter);
    DesktopWindow d(*t, w);
    w.show();
    EXPECT_EQ(caption->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(plain->focusPolicy(), Qt::NoFocus);
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(caption, key);
    QTest::keyClick(caption, Qt::Key_A);
    EXPECT_EQ(counter.clicks, 3);
    QTest::keyClick(plain, Qt::Key_Space);
    EXPECT_EQ(plainCounter.clicks, 0);
}

TEST_F(DesktopWindowTest, TheTriggerPageModeCaptionsSwitchByKeyboard) {
    Window x;
    x.w.tabs()->setCurrentIndex(2);
    auto* music = x.child<QLabel>(QStringLiteral("Label3"));
    auto* speech = x.child<QLabel>(QStringLiteral("Label1"));
    ASSERT_TRUE(music && speech);
    EXPECT_EQ(music->focusPolicy(), Qt::StrongFocus);
    QTest::keyClick(music, Qt::Key_Space);
    EXPECT_TRUE(x.t.f().trig.buttTrigMusic.selected());
    QTest::keyClick(speech, Qt::Key_Return);
    EXPECT_TRUE(x.t.f().trig.buttTrigSpeech.selected());
}

TEST_F(DesktopWindowTest, TheExternalChimeCaptionRunsItsBehaviourByKeyboard) {
    Window x;
    SetupControls& s = x.t.f().setup;
    s.buttDisableChime.click();
    ASSERT_FALSE(s.buttChimeAlways.enabled());
    x.w.tabs()->setCurrentIndex(3);
    auto* caption = x.child<QLabel>(QStringLiteral("Label20"));
    auto* plain = x.child<QLabel>(QStringLiteral("Label22"));
    ASSERT_TRUE(caption && plain);
    EXPECT_EQ(caption->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(plain->focusPolicy(), Qt::NoFocus);
    // The caption runs the external chime's behaviour: the repeat choices come back.
    QTest::keyClick(caption, Qt::Key_Space);
    EXPECT_TRUE(s.buttChimeAlways.enabled());
}

TEST_F(DesktopWindowTest, TheTitleFollowsTheFileAndItsUnsavedChanges) {
    Window x;
    EXPECT_EQ(x.w.windowTitle(), QStringLiteral("Untitled[*] \u2014 ZEV300 Loadwise"));
    x.t.dialogs.files.push_back(x.t.path(QStringLiteral("tour.crd3")));
    x.child<QAction>(QStringLiteral("mnuFileSaveAs"))->trigger();
    idle();
    EXPECT_EQ(x.w.windowTitle(), QStringLiteral("tour.crd3[*] \u2014 ZEV300 Loadwise"));
    EXPECT_FALSE(x.w.isWindowModified());

    QTest::keyClicks(x.child<QLineEdit>(QStringLiteral("txtNewLang")), "EN");
    idle();
    EXPECT_TRUE(x.t.p().changed);
    EXPECT_TRUE(x.w.isWindowModified());

    x.child<QAction>(QStringLiteral("mnuFileSave"))->trigger();
    idle();
    EXPECT_FALSE(x.w.isWindowModified());
    // Message boxes keep their own titles: the program's display name is untouched.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

// The title names the file Save writes to, "Untitled" while there is none: a failed Open
// keeps the title of the project that stays, and New is untitled again (Save then asks for a name).
TEST_F(DesktopWindowTest, TheTitleSaysUntitledUntilTheProjectHasAFile) {
    const QString untitled = QStringLiteral("Untitled[*] \u2014 ZEV300 Loadwise");
    const auto named = [](const char* name) { return QLatin1String(name) + QStringLiteral("[*] \u2014 ZEV300 Loadwise"); };
    Window x;
    const QString broken = file(QStringLiteral("broken.crd3"), 3);
    const QString other = x.t.path(QStringLiteral("other.crd3"));
    ASSERT_TRUE(x.t->cardFile->savePath(other).ok);
    const auto trigger = [&x](const char* action) { x.child<QAction>(QLatin1String(action))->trigger(); };
    const struct { const char* step; std::function<void()> run; QString title; } steps[] = {
        {"start-up", [] {}, untitled},
        {"failed Open", [&] { x.t.dialogs.files.push_back(broken); trigger("mnuFileOpen"); }, untitled},
        {"cancelled Open", [&] { x.t.dialogs.files.push_back(std::nullopt); trigger("mnuFileOpen"); }, untitled},
        {"New", [&] { x.t.dialogs.answers = {MsgAnswer::Yes}; trigger("mnuFileNew"); }, untitled},
        {"Save As", [&] { x.t.dialogs.files.push_back(x.t.path(QStringLiteral("tour.crd3"))); trigger("mnuFileSaveAs"); },
         named("tour.crd3")},
        {"failed Open after Save As", [&] { x.t.dialogs.files.push_back(broken); trigger("mnuFileOpen"); },
         named("tour.crd3")},
        {"New after Save As", [&] { x.t.dialogs.answers = {MsgAnswer::Yes}; trigger("mnuFileNew"); }, untitled},
        {"Open", [&] { x.t.dialogs.files.push_back(other); trigger("mnuFileOpen"); }, named("other.crd3")},
    };
    for (const auto& s : steps) {
        x.t.p().changed = false;
        s.run();
        idle();
        EXPECT_EQ(x.w.windowTitle(), s.title) << s.step;
    }
}

TEST_F(DesktopWindowTest, DroppedFilesBecomeTracksASpeechFileOrTheOpenCardFile) {
    Window x;
    Project& p = x.t.p();
    auto* tracks = x.child<QListWidget>(QStringLiteral("lstMuTrack"));
    ASSERT_TRUE(tracks);
    const QString a = file(QStringLiteral("Harbour.mp3"));
    const QString b = file(QStringLiteral("Lights.mp3"));
    const QString notes = file(QStringLiteral("notes.txt"));
    x.t.tags.table[a] = Mp3Tags{{QStringLiteral("Harbour Song"), {}, {}}, {}};
    x.t.tags.probes[notes] = {Mp3Probe::Kind::NotMpeg, {}};

    // No list selected: refused, visibly.
    drop(tracks->viewport(), {a});
    EXPECT_EQ(x.t.dialogs.lastText(), DropHandlers::noListMessage());
    EXPECT_EQ(tracks->count(), 0);

    x.t.f().music.txtNewMuList.setText(QStringLiteral("Rock"));
    x.t.f().music.buttAddMuList.click();
    drop(tracks->viewport(), {a, notes, b});
    QStringList shown;
    for (int i = 0; i < tracks->count(); ++i) shown << tracks->item(i)->text();
    EXPECT_EQ(shown, (QStringList{"Harbour Song", "Lights"}));
    EXPECT_EQ(tracks->currentRow(), 1);
    EXPECT_EQ(x.t.dialogs.lastText(), mediafile::skippedFilesMessage({notes}));

    // One MP3 on the speech file box.
    x.t.f().speech.txtNewLang.setText(QStringLiteral("EN"));
    x.t.f().speech.buttAddLang.click();
    x.t.f().speech.txtNewSpTitle.setText(QStringLiteral("Welcome"));
    x.t.f().speech.buttAddSpTitle.click();
    p.lstLangs.setListIndex(0);
    p.lstSpTitles.setListIndex(0);
    auto* speechFile = x.child<QLineEdit>(QStringLiteral("txtSpeechFile"));
    drop(speechFile, {b});
    EXPECT_EQ(speechFile->text(), b);

    // A card file anywhere else on the window opens as Open does.
    const QString card = x.t.path(QStringLiteral("saved.crd3"));
    x.t.f().setup.txtCardTitle1.setText(QStringLiteral("SAVED"));
    ASSERT_TRUE(x.t->cardFile->savePath(card).ok);
    x.t.f().setup.txtCardTitle1.setText(QStringLiteral("other"));
    x.t.p().changed = false;
    drop(x.w.tabs()->currentWidget(), {card});
    EXPECT_EQ(x.t.f().setup.txtCardTitle1.text(), "SAVED");
    idle();
    EXPECT_EQ(x.w.windowTitle(), QStringLiteral("saved.crd3[*] \u2014 ZEV300 Loadwise"));
}

TEST_F(DesktopWindowTest, RecentFilesAreKeptAcrossTwoStarts) {
    QStringList saved;
    {
        Window first;
        for (int i = 1; i <= 9; ++i) {
            const QString path = files.filePath(QStringLiteral("card%1.crd3").arg(i));
            first.t.dialogs.files.push_back(path);
            first.t.f().mnuFileSaveAs.click();
            ASSERT_TRUE(QFileInfo(path).isFile());
            saved << path;
        }
        first.t->cardFile->mnuFileOpen_Path(saved[2]);  // opened again: newest
        // Files the program writes for itself (a card's copy) are not the operator's.
        ASSERT_TRUE(first.t->cardFile->savePath(files.filePath(QStringLiteral("tmp.crd"))).ok);
    }
    QFile::remove(saved[8]);

    Window second;
    QMenu* recent = second.d.recentMenu();
    ASSERT_TRUE(recent);
    emit recent->aboutToShow();
    const auto actions = recent->actions();
    ASSERT_EQ(actions.size(), RecentFiles::maxFiles);
    const QStringList expected{saved[2], saved[8], saved[7], saved[6], saved[5], saved[4], saved[3], saved[1]};
    for (int i = 0; i < actions.size(); ++i) {
        EXPECT_EQ(actions[i]->data().toString(), expected[i]);
        EXPECT_EQ(actions[i]->text(), QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(expected[i]).fileName()));
        EXPECT_EQ(actions[i]->isEnabled(), i != 1) << i;  // the missing one is greyed
    }
    second.t.f().setup.txtCardTitle1.setText(QStringLiteral("before"));
    second.t.p().changed = false;
    actions[3]->trigger();
    EXPECT_EQ(second.t->cardFile->fileName(), saved[6]);
    EXPECT_EQ(second.t.f().setup.txtCardTitle1.text(), "");
    EXPECT_EQ(RecentFiles::files().first(), saved[6]);
}

// Two files of one name are told apart by their folders; every entry's tooltip is its path.
TEST_F(DesktopWindowTest, OpenRecentNamesTheFolderWhereTwoFileNamesClash) {
    QDir(files.path()).mkpath(QStringLiteral("2025"));
    QDir(files.path()).mkpath(QStringLiteral("2026"));
    const QString older = files.filePath(QStringLiteral("2025/tour.crd3"));
    const QString newer = files.filePath(QStringLiteral("2026/tour.crd3"));
    const QString other = files.filePath(QStringLiteral("2026/Tour.crd3"));  // names differ in case
    const QString alone = files.filePath(QStringLiteral("week & end.crd3"));
    for (const QString& path : {alone, other, older, newer}) RecentFiles::add(path);

    Window x;
    QMenu* recent = x.d.recentMenu();
    ASSERT_TRUE(recent);
    emit recent->aboutToShow();
    const auto actions = recent->actions();
    const struct { QString path, text; } expected[] = {
        {newer, QStringLiteral("&1 tour.crd3 \u2014 ") + files.filePath(QStringLiteral("2026"))},
        {older, QStringLiteral("&2 tour.crd3 \u2014 ") + files.filePath(QStringLiteral("2025"))},
        {other, QStringLiteral("&3 Tour.crd3")},
        {alone, QStringLiteral("&4 week && end.crd3")},
    };
    ASSERT_EQ(actions.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(actions[int(i)]->text(), expected[i].text);
        EXPECT_EQ(actions[int(i)]->toolTip(), expected[i].path);
        EXPECT_EQ(actions[int(i)]->data().toString(), expected[i].path);
    }
}

TEST_F(DesktopWindowTest, FileDialogsStartInTheFoldersUsedLast) {
    const QString music = QFileInfo(file(QStringLiteral("a.mp3"))).path();
    QTemporaryDir chimes;
    FileDialogRequest mp3;
    mp3.filter = QStringLiteral("MP3 files (*.mp3)|*.mp3");
    mp3.folderKind = QStringLiteral("mp3");
    FileDialogRequest chime = mp3;
    chime.initialDir = chimes.path();
    chime.folderKind = QStringLiteral("chime");
    FileDialogRequest card;
    card.filter = QStringLiteral("ZEV-300 Card files (*.crd3)|*.crd3");
    card.initialDir = QStringLiteral("/nonexistent/loadwise");  // a folder proposed that is not there
    card.folderKind = QStringLiteral("cardFile");

    // Nothing remembered yet: the documents folder, or the home folder of an account that
    // has none yet.
    QTemporaryDir home;
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    EXPECT_EQ(RememberingDialogs::withStartFolder(card).initialDir, home.path());
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    EXPECT_EQ(RememberingDialogs::withStartFolder(card).initialDir, home.filePath(QStringLiteral("Documents")));
    qputenv("HOME", realHome);

    QTemporaryDir cards;
    RememberingDialogs::rememberChoice(mp3, music + QStringLiteral("/a.mp3"));
    RememberingDialogs::rememberChoice(card, cards.filePath(QStringLiteral("tour.crd3")));
    // Read back as a later run would, from the configuration folder.
    EXPECT_EQ(RememberingDialogs::withStartFolder(mp3).initialDir, music);
    EXPECT_EQ(RememberingDialogs::withStartFolder(chime).initialDir, chimes.path());
    EXPECT_EQ(RememberingDialogs::withStartFolder(card).initialDir, cards.path());
    FileDialogRequest named = card;
    named.fileName = QStringLiteral("/elsewhere/last.crd3");  // the file Save knows: its folder
    EXPECT_EQ(RememberingDialogs::withStartFolder(named).initialDir, "/nonexistent/loadwise");
    FileDialogRequest playlist;
    playlist.filter = QStringLiteral("TXT files (*.txt)|*.txt");
    playlist.initialDir = files.path();
    playlist.folderKind = QStringLiteral("playlist");
    EXPECT_EQ(RememberingDialogs::withStartFolder(playlist).initialDir, files.path());
    EXPECT_TRUE(QFileInfo(config.filePath(QStringLiteral("loadwise/loadwise.conf"))).isFile());
}

// Every file dialog of the program in a fresh home folder: the documents folder where the
// account has one, else the home folder (the chime dialog: the program's chimes), never
// the program's own folder; once a folder was used, that kind of file starts there.
TEST_F(DesktopWindowTest, EachFileDialogStartsInTheOperatorsFoldersNotTheProgramsFolder) {
    struct Row { const char* dialog; std::function<void(TestCore&)> open; const char* usedAs; };
    const Row rows[] = {
        {"Open", [](TestCore& t) { t.f().mnuFileOpen.click(); }, "cards"},
        {"Save As", [](TestCore& t) { t.f().mnuFileSaveAs.click(); }, "cards"},
        {"Import", [](TestCore& t) { t.f().mnuFileImport.click(); }, "cards"},
        {"speech file", [](TestCore& t) { t.f().speech.buttAddSpFile.click(); }, "music"},
        {"track file", [](TestCore& t) { t.f().music.buttAddMuFile.click(); }, "music"},
        {"playlist", [](TestCore& t) { t.f().music.buttAddMuItunesPlaylist.click(); }, "playlists"},
        {"chime", [](TestCore& t) { t.f().setup.buttGetChimeFile.click(); }, "chimes"},
    };
    const QByteArray realHome = qgetenv("HOME");
    for (const bool documents : {false, true}) {
        SCOPED_TRACE(documents ? "with Documents" : "without Documents");
        QTemporaryDir home, fresh;
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", fresh.path().toLocal8Bit());
        if (documents) {
            ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Documents")));
        }
        const QString start = documents ? home.filePath(QStringLiteral("Documents")) : home.path();

        TestCore t;
        t.f().speech.txtNewLang.setText(QStringLiteral("EN"));
        t.f().speech.buttAddLang.click();
        t.f().speech.txtNewSpTitle.setText(QStringLiteral("Welcome"));
        t.f().speech.buttAddSpTitle.click();
        t.p().lstLangs.setListIndex(0);
        t.p().lstSpTitles.setListIndex(0);
        t.f().music.txtNewMuList.setText(QStringLiteral("Jazz"));
        t.f().music.buttAddMuList.click();
        t.f().music.txtNewMuTrack.setText(QStringLiteral("Blue"));
        t.f().music.buttAddMuTrack.click();
        t.p().lstMuList.setListIndex(0);
        t.p().lstMuTrack(0).setListIndex(0);
        t.p().changed = false;
        std::vector<FileDialogRequest> shown;
        for (const Row& row : rows) {
            t.dialogs.files.push_back(std::nullopt);
            const size_t before = t.dialogs.fileRequests.size();
            row.open(t);
            ASSERT_EQ(t.dialogs.fileRequests.size(), before + 1) << row.dialog;
            shown.push_back(t.dialogs.fileRequests.back());
            t.p().changed = false;
        }
        for (size_t i = 0; i < shown.size(); ++i) {
            const QString expected = QLatin1String(rows[i].usedAs) == QLatin1String("chimes") ? t.p().chimesDir : start;
            EXPECT_EQ(shown[i].initialDir, expected) << rows[i].dialog;  // what a script prints
            EXPECT_EQ(RememberingDialogs::withStartFolder(shown[i]).initialDir, expected) << rows[i].dialog;
            EXPECT_NE(shown[i].initialDir, t.p().appDir) << rows[i].dialog;
        }

        // The operator chooses a file in one dialog of each kind.
        QTemporaryDir used;
        for (const char* kind : {"cards", "music", "playlists", "chimes"}) ASSERT_TRUE(QDir(used.path()).mkdir(kind));
        RememberingDialogs::rememberChoice(shown[1], used.filePath(QStringLiteral("cards/tour.crd3")));
        RememberingDialogs::rememberChoice(shown[4], used.filePath(QStringLiteral("music/blue.mp3")));
        RememberingDialogs::rememberChoice(shown[5], used.filePath(QStringLiteral("playlists/jazz.m3u")));
        RememberingDialogs::rememberChoice(shown[6], used.filePath(QStringLiteral("chimes/gong.mp3")));
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(RememberingDialogs::withStartFolder(shown[i]).initialDir,
                      used.filePath(QLatin1String(rows[i].usedAs))) << rows[i].dialog;
    }
    qputenv("HOME", realHome);
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
}

TEST_F(DesktopWindowTest, AFileHandedOverDuringLongWorkWaitsAndTheTaskBarShowsProgress) {
    TestCore t;
    RememberingDialogs dialogs;
    MainWindow w(*t);
    DesktopWindow d(*t, w, &dialogs);
    QProgressBar bar;
    bar.setRange(0, 40);
    d.taskbar()->follow(&bar);

    const QString card = t.path(QStringLiteral("handed.crd3"));
    t.f().setup.txtCardTitle1.setText(QStringLiteral("HANDED"));
    ASSERT_TRUE(t->cardFile->savePath(card).ok);
    t.f().setup.txtCardTitle1.setText(QStringLiteral("writing"));
    t.p().changed = false;

    dialogs.setBusy(true);
    EXPECT_EQ(d.taskbar()->lastUpdate().value(QStringLiteral("progress-visible")), QVariant(true));
    d.handOver({card});
    bar.setValue(10);
    EXPECT_DOUBLE_EQ(d.taskbar()->lastUpdate().value(QStringLiteral("progress")).toDouble(), 0.25);
    idle();
    EXPECT_EQ(t.f().setup.txtCardTitle1.text(), "writing");
    dialogs.setBusy(false);
    EXPECT_EQ(d.taskbar()->lastUpdate().value(QStringLiteral("progress-visible")), QVariant(false));
    EXPECT_EQ(t.f().setup.txtCardTitle1.text(), "writing");  // not inside the handler that ends the work
    idle();
    EXPECT_EQ(t.f().setup.txtCardTitle1.text(), "HANDED");
    EXPECT_TRUE(w.isVisible());
}


TEST_F(DesktopWindowTest, ACardFileDroppedDuringLongWorkOpensOnceTheWorkHasEnded) {
    // The window's own dialogs, as in the program: their busy state is what blocks input.
    QTemporaryDir program;
    for (const char* sub : {"files", "firmware", "Chimes"}) QDir(program.path()).mkpath(QString::fromLatin1(sub));
    RememberingDialogs dialogs;
    ScriptedFileSystem fs;
    ScriptedTagReader tags;
    Core core(Platform{dialogs, fs, tags, nullptr, program.path()});
    core.p.workDir = program.filePath(QStringLiteral("work"));
    MainWindow w(core);
    DesktopWindow d(core, w, &dialogs);
    w.show();
    const QString card = program.filePath(QStringLiteral("dropped.crd3"));
    core.f.setup.txtCardTitle1.setText(QStringLiteral("DROPPED"));
    ASSERT_TRUE(core.cardFile->savePath(card).ok);
    core.f.setup.txtCardTitle1.setText(QStringLiteral("writing"));
    core.p.changed = false;

    // The window takes no clicks or keys while the work runs, but a drop is kept, not lost.
    dialogs.setBusy(true);
    drop(w.tabs()->currentWidget(), {card});
    idle();
    EXPECT_EQ(core.f.setup.txtCardTitle1.text(), "writing");
    dialogs.setBusy(false);
    idle();
    EXPECT_EQ(core.f.setup.txtCardTitle1.text(), "DROPPED");
}
}

namespace {

// Long work through the window's own dialogs: an import of many files, with a key typed
// into the window while it runs.
TEST_F(DesktopWindowTest, AFolderImportTakesNoInputAndShowsItsProgressOnTheTaskBar) {
    QTemporaryDir program;
    QDir(program.path()).mkpath(QStringLiteral("files"));
    QDir(program.path()).mkpath(QStringLiteral("firmware"));
    QDir(program.path()).mkpath(QStringLiteral("Chimes"));
    QFile fw(program.filePath(QStringLiteral("firmware/0002.hex")));
    ASSERT_TRUE(fw.open(QIODevice::WriteOnly));
    fw.write(":03.04 placeholder\r\n:00000001FF\r\n");
    fw.close();
    RememberingDialogs dialogs;
    ScriptedFileSystem fs;
    ScriptedTagReader tags;
    Core core(Platform{dialogs, fs, tags, nullptr, program.path()});
    core.p.workDir = program.filePath(QStringLiteral("work"));
    core.startUp->Form_Load();
    MainWindow w(core);
    DesktopWindow d(core, w, &dialogs);
    w.show();

    // The task bar follows the progress of the work, and hides it at the end.
    dialogs.setBusy(true);
    dialogs.progress(15, 20);
    EXPECT_DOUBLE_EQ(d.taskbar()->lastUpdate().value(QStringLiteral("progress")).toDouble(), 0.75);
    EXPECT_EQ(d.taskbar()->lastUpdate().value(QStringLiteral("progress-visible")), QVariant(true));
    dialogs.setBusy(false);
    EXPECT_EQ(d.taskbar()->lastUpdate().value(QStringLiteral("progress-visible")), QVariant(false));

    QDir().mkpath(files.filePath(QStringLiteral("Tracks")));
    for (int i = 0; i < 20; ++i) file(QStringLiteral("Tracks/%1.mp3").arg(i));
    auto* edit = w.findChild<QLineEdit*>(QStringLiteral("txtNewMuList"));
    ASSERT_TRUE(edit);
    // Delivered in the first repaint of the import.
    QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("Q")));
    core.folderImport->importFolder(files.filePath(QStringLiteral("Tracks")));
    idle();
    EXPECT_EQ(core.p.lstMuList.rows(), QStringList{"Tracks"});
    EXPECT_EQ(core.p.lstMuTrack(core.p.curMuList).count(), 20);
    EXPECT_FALSE(edit->text().contains(u'Q')) << edit->text().toStdString();
    EXPECT_FALSE(dialogs.busy());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(d.taskbar()->lastUpdate().value(QStringLiteral("progress-visible")), QVariant(false));

    // Once the import is over, the window takes keys again.
    QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("Q")));
    idle();
    EXPECT_TRUE(edit->text().contains(u'Q')) << edit->text().toStdString();
}

}
