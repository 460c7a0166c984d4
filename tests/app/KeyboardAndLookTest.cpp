// The window by keyboard and to the eye: Alt letters on every button, menu entry and tab
// without clashes per page, captions that lead to their boxes and name them, one font for
// the lists, page captions in line with the pages, a file dialog wide enough for its
// columns, and a trigger page that fits a window on an 800x600 screen.
#include "app/DesktopWindow.h"
#include "app/MainWindow.h"
#include "app/Mnemonics.h"
#include "app/PageParts.h"
#include "app/QtDialogs.h"
#include "support/TestCore.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <map>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct Window {
    TestCore t;
    MainWindow w{*t};
    DesktopWindow d{*t, w};
    Window() {
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    template <class W> W* child(const char* name) {
        W* c = w.findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
};

// One letter in a scope and who holds it.
struct Holder { QString who, text, group; };

// Adds a letter to a scope; two holders clash unless both are buttons of one group.
void claim(std::map<QChar, Holder>& letters, QChar c, const Holder& h, const QString& scope) {
    const auto [it, added] = letters.emplace(c, h);
    if (added) return;
    const bool sameGroup = !h.group.isEmpty() && h.group == it->second.group;
    EXPECT_TRUE(sameGroup) << scope.toStdString() << ": '" << QString(c).toStdString() << "' of " << h.who.toStdString()
                           << " (" << h.text.toStdString() << ") clashes with " << it->second.who.toStdString() << " ("
                           << it->second.text.toStdString() << ")";
}

// The letters of the menu bar and the tabs, which work on every page.
std::map<QChar, Holder> windowLetters(Window& x) {
    std::map<QChar, Holder> letters;
    for (QAction* a : x.w.menuBar()->actions()) {
        const QChar c = mnemonic::letterOf(a->text());
        EXPECT_FALSE(c.isNull()) << "menu " << a->text().toStdString();
        if (!c.isNull()) claim(letters, c, {a->menu()->objectName(), a->text(), {}}, "menu bar and tabs");
    }
    QTabWidget* tabs = x.w.tabs();
    for (int i = 0; i < tabs->count(); ++i) {
        const QChar c = mnemonic::letterOf(tabs->tabText(i));
        EXPECT_FALSE(c.isNull()) << "tab " << tabs->tabText(i).toStdString();
        if (!c.isNull()) claim(letters, c, {QStringLiteral("tab %1").arg(i + 1), tabs->tabText(i), {}}, "menu bar and tabs");
    }
    return letters;
}

void expectPageLetters(QWidget* page, std::map<QChar, Holder> letters, int* buttons) {
    const QString scope = page->objectName();
    for (QWidget* w : page->findChildren<QWidget*>()) {
        QString text;
        bool required = false;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            text = b->text();
            required = true;
        } else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) {
            text = l->text();
        } else if (auto* g = qobject_cast<QGroupBox*>(w); g && g->property(mnemonic::kCaptionProperty).toBool()) {
            text = g->title();
        }
        if (mnemonic::plain(text).isEmpty()) continue;
        const QChar c = mnemonic::letterOf(text);
        if (required) {
            ++*buttons;
            EXPECT_FALSE(c.isNull()) << scope.toStdString() << ": " << w->objectName().toStdString() << " ("
                                     << text.toStdString() << ") has no letter";
        }
        if (!c.isNull())
            claim(letters, c, {w->objectName(), text, w->property(mnemonic::kGroupProperty).toString()}, scope);
    }
}

TEST(KeyboardAndLook, EveryButtonMenuEntryAndTabHasALetterOfItsOwnOnItsPage) {
    Window x;
    const auto shared = windowLetters(x);
    // Each menu's entries among themselves.
    for (QAction* title : x.w.menuBar()->actions()) {
        std::map<QChar, Holder> entries;
        for (QAction* a : title->menu()->actions()) {
            if (a->isSeparator()) continue;
            const QChar c = mnemonic::letterOf(a->text());
            EXPECT_FALSE(c.isNull()) << a->text().toStdString();
            if (!c.isNull()) claim(entries, c, {a->objectName(), a->text(), {}}, title->text());
        }
    }
    QMenu* file = x.w.fileMenu();
    QStringList shown;
    for (QAction* a : file->actions()) shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(shown, (QStringList{"&New", "&Open...", "Open &Recent", "&Import...", "Open &from Card...", "&Save", "S&ave As...", "-", "E&xit"}));

    // Each page's buttons and captions with the menu bar's and the tabs' letters; the captions
    // whose text the page changes keep theirs, or take another that clashes with none.
    auto checkPages = [&] {
        int buttons = 0;
        for (int i = 0; i < x.w.tabs()->count(); ++i) expectPageLetters(x.w.tabs()->widget(i), shared, &buttons);
        EXPECT_GT(buttons, 30);
    };
    checkPages();
    x.t.f().trig.lblTrigSpTitles.setCaption(QStringLiteral("Music List Names"));
    EXPECT_FALSE(mnemonic::letterOf(x.child<QLabel>("lblTrigSpTitles")->text()).isNull());
    x.t.f().create.lblSelectCF.setCaption(QStringLiteral("CF Card Drive is /media/a&b"));
    x.t.f().speech.buttAddSpFile.setCaption(QStringLiteral("Quit"));
    EXPECT_EQ(x.child<QPushButton>("buttAddSpFile")->text(), "&Quit");
    checkPages();

    // A caption's "&&" is one ampersand, whether the caption has a letter or not.
    EXPECT_EQ(mnemonic::plain(x.child<QLabel>("lblSpStep3")->text()), "3) File to play for this title & language:");
    EXPECT_EQ(x.child<QLabel>("lblSelectCF")->text(), "CF Card Drive is /media/a&b");
    EXPECT_EQ(x.w.tabs()->tabText(2), "&Triggers && Attributes");
}

TEST(KeyboardAndLook, ButtonsAddedToAPageLaterGetLettersOfTheirOwn) {
    Window x;
    auto* gps = x.child<QGroupBox>("Frame2");
    ASSERT_TRUE(gps);
    Button import(QStringLiteral("buttGPXImport")), exportGpx(QStringLiteral("buttGPXExport"));
    import.setCaption(QStringLiteral("Import GPX..."));
    exportGpx.setCaption(QStringLiteral("Export GPX..."));
    QPushButton* added[] = {parts::pushButton(gps, import), parts::pushButton(gps, exportGpx)};
    QApplication::processEvents();
    for (QPushButton* b : added) EXPECT_FALSE(mnemonic::letterOf(b->text()).isNull()) << b->text().toStdString();
    int buttons = 0;
    expectPageLetters(x.w.tabs()->widget(2), windowLetters(x), &buttons);
    for (QPushButton* b : added) delete b;
}

TEST(KeyboardAndLook, ACaptionLeadsToItsBoxAndNamesIt) {
    Window x;
    int named = 0;
    for (QLabel* l : x.w.findChildren<QLabel*>()) {
        QWidget* box = l->buddy();
        if (!box) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(QAccessible::Name), mnemonic::plain(l->text())) << l->objectName().toStdString();
        ++named;
    }
    EXPECT_GT(named, 30);
    // The default-language list is named by its frame.
    QAccessibleInterface* defaults = QAccessible::queryAccessibleInterface(x.child<QListWidget>("lstDefaultLangs"));
    EXPECT_EQ(defaults->text(QAccessible::Name), "Default Languages Enabled");

    // Alt and the letter: a box takes the focus, a tick box or option under its caption is clicked.
    auto alt = [&](QWidget* anyOnPage, const char* label) {
        const QChar c = mnemonic::letterOf(x.child<QLabel>(label)->text());
        ASSERT_FALSE(c.isNull()) << label;
        QTest::keyClick(anyOnPage->window(), c.toLatin1(), Qt::AltModifier);
        QApplication::processEvents();
    };
    struct Row { int tab; const char* label; const char* box; };
    const Row rows[] = {
        {1, "lblSpStep1", "lstSpTitles"}, {1, "lblSpStep2", "lstLangs"}, {1, "lblSpStep3", "txtSpeechFile"},
        {2, "lblMuStep2", "lstMuTrack"},  {4, "Label12", "txtCardTitle1"}, {4, "Label15", "txtCardTitle2"},
    };
    for (const Row& r : rows) {
        x.w.tabs()->setCurrentIndex(r.tab - 1);
        QApplication::processEvents();
        alt(&x.w, r.label);
        EXPECT_EQ(QApplication::focusWidget(), x.w.findChild<QWidget*>(QString::fromLatin1(r.box))) << r.label;
    }
    // On the trigger page the "Music" caption switches the mode as its click does.
    x.w.tabs()->setCurrentIndex(2);
    QApplication::processEvents();
    alt(&x.w, "Label3");
    EXPECT_TRUE(x.t.f().trig.buttTrigMusic.selected());
    alt(&x.w, "Label1");
    EXPECT_TRUE(x.t.f().trig.buttTrigSpeech.selected());
    // Jog mode's caption ticks its box.
    alt(&x.w, "lblJogMode");
    QTRY_VERIFY(x.t.f().trig.chkJogMode.checked());
}

TEST(KeyboardAndLook, TheViewButtonsShareOneLetterThatPressesTheOneEnabled) {
    Window x;
    SpeechControls& s = x.t.f().speech;
    for (const char* title : {"Welcome", "Goodbye", "Hello"}) {
        s.txtNewSpTitle.setText(QString::fromLatin1(title));
        s.buttAddSpTitle.click();
    }
    x.w.tabs()->setCurrentIndex(2);
    QApplication::processEvents();
    ListBox& left = x.t.p().lstTrigLeft;
    ASSERT_EQ(left.listIndex(), 0);
    x.t.f().trig.buttTrig[0].setChecked(true);  // Trigger 1 plays Welcome
    left.setListIndex(1);
    auto* view = x.child<QPushButton>("buttViewTrig(0)");
    ASSERT_TRUE(view->isEnabled());
    const QChar v = mnemonic::letterOf(view->text());
    ASSERT_FALSE(v.isNull());
    int group = 0;
    for (QPushButton* other : x.w.findChildren<QPushButton*>()) {
        if (!other->property(mnemonic::kGroupProperty).isValid()) continue;
        EXPECT_EQ(mnemonic::letterOf(other->text()), v) << other->objectName().toStdString();
        ++group;
    }
    EXPECT_EQ(group, 8);  // the seven triggers' and power-up's
    QTest::keyClick(&x.w, v.toLatin1(), Qt::AltModifier);
    QTRY_COMPARE(left.listIndex(), 0);  // back at the title the trigger plays

    // With two enabled, the letter steps from one to the other and presses neither.
    left.setListIndex(1);
    x.t.f().trig.buttTrig[1].setChecked(true);  // Trigger 2 plays Goodbye
    left.setListIndex(2);
    auto* view2 = x.child<QPushButton>("buttViewTrig(1)");
    ASSERT_TRUE(view->isEnabled() && view2->isEnabled());
    QSet<QWidget*> visited;
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(&x.w, v.toLatin1(), Qt::AltModifier);
        QApplication::processEvents();
        visited.insert(QApplication::focusWidget());
    }
    EXPECT_EQ(visited, (QSet<QWidget*>{view, view2}));
    EXPECT_EQ(left.listIndex(), 2);
}

TEST(KeyboardAndLook, TheDefaultLanguagesShowInTheListsFontAndPageCaptionsStandInLine) {
    Window x;
    EXPECT_EQ(QFontInfo(x.child<QListWidget>("lstDefaultLangs")->font()).family(),
              QFontInfo(x.child<QListWidget>("lstLangs")->font()).family());
    EXPECT_EQ(x.child<QListWidget>("lstDefaultLangs")->font(), x.child<QListWidget>("lstMuList")->font());
    for (int i = 0; i < x.w.tabs()->count(); ++i) {
        x.w.tabs()->setCurrentIndex(i);
        QApplication::processEvents();
        QWidget* frame = x.w.tabs()->widget(i);
        auto* heading = frame->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        auto* scroll = frame->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(heading && scroll);
        QWidget* page = scroll->widget();
        const int headingLeft = heading->mapTo(&x.w, heading->contentsRect().topLeft()).x();
        const int contentLeft = page->mapTo(&x.w, page->layout()->contentsRect().topLeft()).x();
        EXPECT_EQ(headingLeft, contentLeft) << i;
        EXPECT_EQ(heading->text(), x.t.f().frameArea(i + 1).caption());
    }
}

TEST(KeyboardAndLook, TheTriggerPageFitsAWindowOnAnEightHundredBySixHundredScreen) {
    Window x;
    // The screen less the window's frame and title and a panel of the desktop.
    x.w.resize(800 - parts::FrameAllowance, 600 - parts::FrameAllowance - parts::TitleAllowance - 28);
    x.w.tabs()->setCurrentIndex(2);
    QApplication::processEvents();
    auto* scroll = x.w.tabs()->widget(2)->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    const QSize least = scroll->widget()->minimumSizeHint();
    const QSize room = scroll->viewport()->size();
    EXPECT_LE(least.width(), room.width());
    EXPECT_LE(least.height(), room.height());
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    for (const char* name : {"buttGPSclear", "buttGPSapply", "chkEndlessLoop", "buttViewPowerUp", "chkJogMode"}) {
        auto* w = x.child<QWidget>(name);
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible()) << name;
        const QRect at(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(at)) << name;
    }
}

TEST(KeyboardAndLook, TheFileDialogIsWideEnoughForItsColumns) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("tour.crd3")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(33000, 'x'));
    file.close();
    FileDialogRequest r;
    r.filter = QStringLiteral("ZEV-300 Card files (*.crd3)|*.crd3");
    r.filterIndex = 1;
    r.initialDir = dir.path();
    QFileDialog dlg;
    QtDialogs::configure(dlg, r);
    dlg.show();
    auto* tree = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_TRUE(tree);
    QAbstractItemModel* model = tree->model();
    QModelIndex row;
    QTRY_VERIFY((row = model->index(0, 0, tree->rootIndex())).isValid());
    QTRY_VERIFY(!model->data(model->index(0, 1, tree->rootIndex())).toString().isEmpty());
    QHeaderView* header = tree->header();
    const QFontMetrics fm(tree->font());
    for (int column = 1; column < 4; ++column) {
        const QString text = model->data(model->index(0, column, tree->rootIndex())).toString();
        EXPECT_GE(header->sectionSize(column), fm.horizontalAdvance(text) + 8) << text.toStdString();
    }
    // The columns fit beside the places, without scrolling sideways.
    QApplication::processEvents();
    EXPECT_LE(header->length(), tree->viewport()->width());
}

}
