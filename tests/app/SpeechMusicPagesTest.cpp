#include "app/MainWindow.h"
#include "content/MusicContent.h"
#include "support/TestCore.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Pages : public ::testing::Test {
protected:
    TestCore t;
    MainWindow w{*t};
    void SetUp() override { w.show(); }
    template <class W> W* find(const char* name) {
        W* x = w.findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(x) << name;
        return x;
    }
};

TEST_F(Pages, TheLanguageBoxRefusesTheNinthKeyAndEnterPressesAdd) {
    auto* edit = find<QLineEdit>("txtNewLang");
    ASSERT_TRUE(edit);
    edit->setFocus();
    QTest::keyClicks(edit, "abcdefghi");
    EXPECT_EQ(edit->text(), "abcdefgh");
    EXPECT_EQ(t.f().speech.txtNewLang.text(), "abcdefgh");
    EXPECT_EQ(t.dialogs.beeps, 1);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "abcdefg");
    EXPECT_EQ(t.dialogs.beeps, 1);

    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(t.p().lstLangs.rows(), QStringList{"abcdefg"});
    auto* langs = find<QListWidget>("lstLangs");
    ASSERT_TRUE(langs);
    ASSERT_EQ(langs->count(), 1);
    EXPECT_EQ(langs->item(0)->text(), "abcdefg");
    EXPECT_EQ(edit->text(), "");
}

// Each page's playing time stands beside the file's size, the card's total on the Create
// Card page.
TEST_F(Pages, ThePlayingTimesStandBesideTheSizes) {
    Core& c = *t;
    SpeechControls& s = c.f.speech;
    MusicControls& m = c.f.music;
    const QString hello = t.makeFile(QStringLiteral("hello.mp3"), 100);
    const QString rock = t.makeFile(QStringLiteral("rock.mp3"), 100);
    t.times.times = {{hello, 5000}, {rock, 3725000}};
    s.txtNewLang.setText(QStringLiteral("English"));
    s.buttAddLang.click();
    s.txtNewSpTitle.setText(QStringLiteral("Hello"));
    s.buttAddSpTitle.click();
    c.p.lstLangs.setListIndex(0);
    c.p.lstSpTitles.setListIndex(0);
    t.dialogs.files.push_back(hello);
    s.buttAddSpFile.click();
    m.txtNewMuList.setText(QStringLiteral("Rock"));
    m.buttAddMuList.click();
    m.txtNewMuTrack.setText(QStringLiteral("R1"));
    m.buttAddMuTrack.click();
    c.p.lstMuTrack(c.p.curMuList).setListIndex(0);
    t.dialogs.files.push_back(rock);
    m.buttAddMuFile.click();
    c.settlePlayTimes();  // read in the background

    const std::pair<const char*, const char*> shown[] = {
        {"lblSpPlayTimeCaption", "Playing Time:"}, {"lblSpPlayTime", "0:05"},
        {"lblMuPlayTimeCaption", "Playing Time:"}, {"lblMuPlayTime", "1:02:05"},
        {"lblCardPlayTimeCaption", "Total Playing Time:"}, {"lblCardPlayTime", "1:02:10"},
    };
    for (const auto& [name, text] : shown) {
        SCOPED_TRACE(name);
        auto* label = find<QLabel>(name);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), QString::fromLatin1(text));
    }
}

TEST_F(Pages, TheFileBoxesShowTheirPathButTakeNoTyping) {
    for (const char* name : {"txtSpeechFile", "txtMuFile"}) {
        SCOPED_TRACE(name);
        w.tabs()->setCurrentIndex(QByteArray(name) == "txtMuFile" ? 1 : 0);
        auto* edit = find<QLineEdit>(name);
        ASSERT_TRUE(edit);
        EXPECT_TRUE(edit->isReadOnly());
        edit->setFocus();
        QTest::keyClicks(edit, "x");
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(edit->text(), "");
    }
    EXPECT_EQ(t.f().speech.txtSpeechFile.text(), "");
    EXPECT_EQ(t.f().music.txtMuFile.text(), "");
    EXPECT_FALSE(t.p().changed);
}

TEST_F(Pages, TheTrackWidgetFollowsTheShownTrackList) {
    Core& c = *t;
    w.tabs()->setCurrentIndex(1);
    auto* tracks = find<QListWidget>("lstMuTrack");
    auto* lists = find<QListWidget>("lstMuList");
    ASSERT_TRUE(tracks && lists);
    auto add = [&](TextBox& box, const char* text, void (MusicContent::*op)()) {
        box.setText(QString::fromLatin1(text));
        (c.music.get()->*op)();
    };
    add(c.f.music.txtNewMuList, "Rock", &MusicContent::buttAddMuList_Click);
    add(c.f.music.txtNewMuTrack, "R1", &MusicContent::buttAddMuTrack_Click);
    QListWidgetItem* first = tracks->item(0);
    add(c.f.music.txtNewMuTrack, "R2", &MusicContent::buttAddMuTrack_Click);
    EXPECT_EQ(tracks->item(0), first);  // rows are added one by one
    add(c.f.music.txtNewMuList, "Jazz", &MusicContent::buttAddMuList_Click);
    add(c.f.music.txtNewMuTrack, "J1", &MusicContent::buttAddMuTrack_Click);
    ASSERT_EQ(tracks->count(), 1);
    EXPECT_EQ(tracks->item(0)->text(), "J1");
    EXPECT_TRUE(tracks->isVisible());

    // The operator picks the first list, then a track of it.
    lists->setCurrentRow(0);
    EXPECT_EQ(c.p.curMuList, 0);
    ASSERT_EQ(tracks->count(), 2);
    EXPECT_EQ(tracks->item(1)->text(), "R2");
    tracks->setCurrentRow(1);
    EXPECT_EQ(c.p.lstMuTrack(0).listIndex(), 1);
    EXPECT_EQ(c.p.lstMuTrack(1).listIndex(), 0);  // J1, selected by its Add
    EXPECT_TRUE(c.f.music.buttEditMuTrack.enabled());

    // After the project is cleared the widget shows the one track list left.
    c.p.clear();
    EXPECT_EQ(tracks->count(), 0);
    add(c.f.music.txtNewMuList, "Pop", &MusicContent::buttAddMuList_Click);
    add(c.f.music.txtNewMuTrack, "P1", &MusicContent::buttAddMuTrack_Click);
    ASSERT_EQ(tracks->count(), 1);
    EXPECT_EQ(tracks->item(0)->text(), "P1");
    tracks->setCurrentRow(0);
    EXPECT_EQ(c.p.lstMuTrack(c.p.curMuList).listIndex(), 0);
}

// A click in the empty part of a list, below its rows, leaves the selected row selected, in
// the widget as in the list: the next track clicked shows its file and can be browsed for.
TEST_F(Pages, AClickBelowTheRowsKeepsTheSelection) {
    Core& c = *t;
    MusicControls& m = c.f.music;
    w.tabs()->setCurrentIndex(1);
    auto* lists = find<QListWidget>("lstMuList");
    auto* tracks = find<QListWidget>("lstMuTrack");
    ASSERT_TRUE(lists && tracks);
    m.txtNewMuList.setText(QStringLiteral("Rock"));
    c.music->buttAddMuList_Click();
    for (const char* name : {"R1", "R2"}) {
        m.txtNewMuTrack.setText(QString::fromLatin1(name));
        c.music->buttAddMuTrack_Click();
    }
    c.p.lstMuTrack(c.p.curMuList).setListIndex(0);
    t.dialogs.files.push_back(t.makeFile(QStringLiteral("r1.mp3"), 2500000));
    m.buttAddMuFile.click();
    ASSERT_EQ(m.lblMuFileSize.caption(), QStringLiteral("2.5 MB"));
    const int clicks = int(t.dialogs.fileRequests.size());

    auto clickBelowTheRows = [](QListWidget* l) {
        const QRect last = l->visualItemRect(l->item(l->count() - 1));
        const QPoint below(last.center().x(), last.bottom() + 12);
        ASSERT_TRUE(l->viewport()->rect().contains(below));
        ASSERT_EQ(l->itemAt(below), nullptr);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, below);
    };
    auto clickRow = [](QListWidget* l, int row) {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    };
    for (QListWidget* l : {lists, tracks}) {
        SCOPED_TRACE(l->objectName().toStdString());
        clickBelowTheRows(l);
        EXPECT_EQ(c.p.lstMuList.listIndex(), 0);
        EXPECT_EQ(c.p.lstMuTrack(c.p.curMuList).listIndex(), 0);
        ASSERT_EQ(lists->selectedItems().size(), 1);
        EXPECT_EQ(lists->row(lists->selectedItems().first()), 0);
        ASSERT_EQ(tracks->selectedItems().size(), 1);
        EXPECT_EQ(tracks->row(tracks->selectedItems().first()), 0);
        EXPECT_TRUE(m.buttAddMuFile.enabled());
        EXPECT_EQ(m.lblMuFileSize.caption(), QStringLiteral("2.5 MB"));
    }

    // The next track clicked is shown with its list, and Browse takes a file for it.
    clickRow(tracks, 1);
    EXPECT_EQ(c.p.lstMuTrack(c.p.curMuList).listIndex(), 1);
    EXPECT_TRUE(m.buttAddMuFile.enabled());
    clickRow(tracks, 0);
    EXPECT_EQ(m.txtMuFile.text(), t.path(QStringLiteral("r1.mp3")));
    t.dialogs.files.push_back(std::nullopt);
    QTest::mouseClick(find<QPushButton>("buttAddMuFile"), Qt::LeftButton);
    EXPECT_EQ(int(t.dialogs.fileRequests.size()), clicks + 1);
}

}
