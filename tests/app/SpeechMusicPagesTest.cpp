#include "app/MainWindow.h"
#include "content/MusicContent.h"
#include "support/TestCore.h"

#include <QLineEdit>
#include <QListWidget>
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
    EXPECT_EQ(c.p.lstMuTrack(1).listIndex(), -1);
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

}
