#include "model/Project.h"
#include "support/TestCore.h"
#include <gtest/gtest.h>

namespace {

TEST(Project, StartUpStateIsAsTheProgramStarts) {
    TestCore t;
    Project& p = t.p();
    EXPECT_FALSE(p.changed);
    EXPECT_FLOAT_EQ(p.piValue, 3.1415927f);
    ASSERT_EQ(p.gpsTriggers.size(), 1u);
    EXPECT_EQ(p.gpsTriggers[0].kind.toText(), "empty");
    EXPECT_EQ(p.powerUp.kind.toText(), "empty");
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(p.triggers[size_t(i)].kind.toText(), "dtrig");
        EXPECT_EQ(p.triggers[size_t(i)].value.toText(), "empty");
        EXPECT_EQ(p.triggers[size_t(i)].tag, QString::number(i) + "   ");
    }
    EXPECT_EQ(p.mediaItems.size(), 1u);
    EXPECT_EQ(p.muListNames, std::vector<QString>{QString()});
    EXPECT_EQ(p.muTrackCount(), 1);
    EXPECT_TRUE(p.cfDrive.isEmpty());  // no drive ever chosen: an empty value, not ""
    EXPECT_FALSE(p.settingsOnly);
    EXPECT_FALSE(p.refreshingChecks);
}

TEST(Project, ClearEmptiesContentButKeepsTriggerNamesAndSettings) {
    TestCore t;
    Project& p = t.p();
    MainForm& f = t.f();
    p.lstLangs.addItem("EN");
    p.lstSpTitles.addItem("Welcome");
    p.lstMuList.addItem("Rock");
    p.muListNames = {"Rock", ""};
    p.createMuTrack().addItem("Song");
    p.lstMuTrack(0).addItem("Other");
    p.curMuList = 1;
    p.mediaItems.resize(3);
    p.gpsTriggers.resize(2);
    p.triggers[2].name = CardValue("Welcome");
    p.triggers[2].group = CardValue("Rock");
    p.triggers[2].value = CardValue("speech");
    p.powerUp.kind = CardValue("music");
    p.powerUp.group = CardValue("Rock");
    p.changed = true;
    f.setup.txtCardTitle1.setText("Title");
    f.trig.chkJogMode.setChecked(true);
    p.systemTexts[3].group = CardValue("Replaced");

    p.clear();

    ASSERT_EQ(p.gpsTriggers.size(), 1u);
    EXPECT_TRUE(p.gpsTriggers[0].kind.isEmpty());  // empty after Clear, "empty" after start-up
    EXPECT_EQ(p.triggers[2].value.toText(), "empty");
    EXPECT_EQ(p.triggers[2].name.toText(), "Welcome");
    EXPECT_EQ(p.triggers[2].group.toText(), "Rock");
    EXPECT_EQ(p.triggers[2].tag, "2   ");
    EXPECT_EQ(p.powerUp.kind.toText(), "empty");
    EXPECT_EQ(p.powerUp.group.toText(), "");
    EXPECT_EQ(p.lstLangs.count() + p.lstSpTitles.count() + p.lstMuList.count(), 0);
    EXPECT_EQ(p.muTrackCount(), 1);
    EXPECT_EQ(p.lstMuTrack(0).count(), 0);
    EXPECT_EQ(p.curMuList, 0);
    EXPECT_EQ(p.mediaItems.size(), 1u);
    EXPECT_EQ(p.muListNames, std::vector<QString>{QString()});
    EXPECT_TRUE(p.cfDrive.isText());
    EXPECT_EQ(p.cfDrive.toText(), "");
    EXPECT_EQ(p.totalBytes.toText(), "");
    // Left as they were.
    EXPECT_TRUE(p.changed);
    EXPECT_EQ(f.setup.txtCardTitle1.text(), "Title");
    EXPECT_TRUE(f.trig.chkJogMode.checked());
    EXPECT_EQ(p.systemTexts[3].group.toText(), "Replaced");
    EXPECT_TRUE(f.setup.buttPlayExtChime.selected());
}

}
