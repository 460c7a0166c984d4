// The display-text dialog and the jog mode rows of the trigger page.
#include "cardfile/CardFileCommands.h"
#include "support/TestCore.h"
#include "triggers/SystemTextDialog.h"
#include "triggers/TriggerPage.h"

#include <gtest/gtest.h>

namespace {

struct SystemTextDialogTest : ::testing::Test {
    TestCore t;
    SystemTextForm& form() { return t.f().systemText; }
    TextBox& box(int i) { return form().txtSystemText[size_t(i)]; }
    CardRecord& record(int i) { return t.p().systemTexts[size_t(i)]; }
};

TEST_F(SystemTextDialogTest, LoadedWithTheOriginalTextsInBoxesAndRecords) {
    const QStringList texts = {"=Speech=  (Play)", "Choose Languages", "(Language Menu)", "Continuous Mix",
                               "=Music=   (Play)", "=Music= (Select)", "= End of List =", "(Return to Menu)",
                               "Play Whole List",  "=Music=   (Play)", " ==< PLAYING >==", " (Push to Pause)",
                               " == <PAUSED> ==",  " (Push to Play)",  "(Push to change)", " (Hold to Stop) ",
                               "==< CHIMING >==",  "(Please Wait...)"};
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(form().lblSystemText[size_t(i)].caption(), texts[i]);
        EXPECT_EQ(box(i).text(), texts[i]);
        EXPECT_EQ(record(i).kind, QStringLiteral("stext"));
        EXPECT_TRUE(record(i).name.identical(CardValue::integer(int16_t(i))));
        EXPECT_EQ(record(i).group, texts[i]);
    }
    EXPECT_EQ(form().frmSystemText.caption(), QStringLiteral("Change System Text"));
    EXPECT_FALSE(form().frmSystemText.visible());
    EXPECT_FALSE(t.p().changed);
}

TEST_F(SystemTextDialogTest, SystemTextOpensModelessAndMarksNothing) {
    t.f().setup.buttAdvancedSettings.click();
    EXPECT_EQ(t.f().setup.buttAdvancedSettings.caption(), QStringLiteral("System Text..."));
    EXPECT_EQ(t.dialogs.formsShown, QStringList({"frmSystemText"}));
    EXPECT_TRUE(form().frmSystemText.visible());
    EXPECT_FALSE(t.p().changed);
}

TEST_F(SystemTextDialogTest, SaveStoresTheBoxesCancelKeepsTheRecords) {
    box(2).setText(QStringLiteral("Sprachen"));
    box(5).setText(QString());
    t.p().changed = false;
    form().buttSystemTextSave.click();
    EXPECT_TRUE(t.p().changed);
    EXPECT_EQ(record(2).group, QStringLiteral("Sprachen"));
    EXPECT_TRUE(record(5).group.isText());  // an empty replacement is the empty text
    EXPECT_EQ(record(5).group, QString());
    EXPECT_EQ(t.dialogs.formsHidden, QStringList({"frmSystemText"}));

    box(2).setText(QStringLiteral("edited"));
    t.p().changed = false;
    form().buttSystemTextCancel.click();
    EXPECT_FALSE(t.p().changed);
    EXPECT_EQ(record(2).group, QStringLiteral("Sprachen"));
    EXPECT_EQ(box(2).text(), QStringLiteral("edited"));
    EXPECT_EQ(t.dialogs.formsHidden.size(), 2);

    // The card file carries the saved text, the box the edited one, after reopening too.
    const QString file = t.path(QStringLiteral("c.crd3"));
    ASSERT_TRUE(t->cardFile->savePath(file).ok);
    t.f().setup.buttAdvancedSettings.click();
    EXPECT_EQ(box(2).text(), QStringLiteral("edited"));
    ASSERT_TRUE(t->cardFile->openPath(file).ok);
    EXPECT_EQ(box(2).text(), QStringLiteral("Sprachen"));
    EXPECT_EQ(record(2).group, QStringLiteral("Sprachen"));
}

TEST_F(SystemTextDialogTest, RestoreThenCancelLeavesTheRecordsRestored) {
    box(0).setText(QStringLiteral("mine"));
    form().buttSystemTextSave.click();
    t.p().changed = false;
    form().buttSystemTextRestore.click();
    EXPECT_TRUE(t.p().changed);  // the records change, and Save writes them
    form().buttSystemTextCancel.click();
    EXPECT_EQ(box(0).text(), QStringLiteral("=Speech=  (Play)"));
    EXPECT_EQ(record(0).group, QStringLiteral("=Speech=  (Play)"));
}

TEST_F(SystemTextDialogTest, TypingStopsAtSixteenCharactersWithABeep) {
    box(4).setText(QString());
    box(4).type(QStringLiteral("0123456789abcdefXY"));
    EXPECT_EQ(box(4).text(), QStringLiteral("0123456789abcdef"));
    EXPECT_EQ(t.dialogs.beeps, 2);
    box(4).type(QString(QChar(TextBox::Backspace)) + QStringLiteral("Z"));
    EXPECT_EQ(box(4).text(), QStringLiteral("0123456789abcdeZ"));
    EXPECT_EQ(t.dialogs.beeps, 2);
    // Pasted text is not cut here.
    box(4).setText(QString(20, QLatin1Char('p')));
    form().buttSystemTextSave.click();
    EXPECT_EQ(record(4).group, QString(20, QLatin1Char('p')));
}

TEST(JogMode, HidesTheRowsOfTriggers1267AndKeepsTheirAssignments) {
    TestCore t;
    auto& trig = t.f().trig;
    t.p().triggers[5].value = CardValue("speech");
    t.p().changed = false;
    trig.chkJogMode.setChecked(true);
    for (int i = 0; i < 7; ++i) {
        const bool shown = !(i == 0 || i == 1 || i == 5 || i == 6);
        EXPECT_EQ(trig.buttTrig[size_t(i)].visible(), shown) << i;
        EXPECT_EQ(trig.lblTrig[size_t(i)].visible(), shown) << i;
        EXPECT_EQ(trig.buttViewTrig[size_t(i)].visible(), shown) << i;
    }
    EXPECT_EQ(t.p().triggers[5].value, QStringLiteral("speech"));
    EXPECT_TRUE(t.p().changed);  // jog mode is saved and reaches the card
    trig.chkJogMode.setChecked(false);
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(trig.buttTrig[size_t(i)].visible() && trig.lblTrig[size_t(i)].visible());
}

}
