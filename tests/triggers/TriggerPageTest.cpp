// The trigger page: what belongs to the selection, trigger and power-up rows, View,
// attributes, the enable states and jog mode.
#include "TriggerFixture.h"
#include "cardfile/CardFileCommands.h"
#include "cardimage/CardImageBuilder.h"
#include "triggers/CurrentSelection.h"

#include <gtest/gtest.h>

using namespace records;

namespace {

// ---- What belongs to the current selection ----

enum class Which { Trigger, PowerUp, Gps };
struct BelongsCase {
    const char* what;
    bool music;
    QString L, R;
    Which which;
    QString kind;  // value of a trigger, kind of the power-up or of a GPS trigger
    QString name, group;
    bool belongs;
};

TEST(CurrentSelection, BelongsByModeNameAndGroup) {
    const QString cm = kContinuousMix, full = kPlayFullList;
    const BelongsCase cases[] = {
        {"speech trigger of the title", false, "Hello", "", Which::Trigger, kSpeech, "Hello", "", true},
        {"speech trigger keeps an old group", false, "Hello", "", Which::Trigger, kSpeech, "Hello", "Rock", true},
        {"names compare case-sensitively", false, "Hello", "", Which::Trigger, kSpeech, "hello", "", false},
        {"a music trigger named like the title", false, "Hello", "", Which::Trigger, kMusic, "Hello", "", false},
        {"a free trigger", false, "Hello", "", Which::Trigger, kEmpty, "Hello", "", false},
        {"the hidden right list does not count in speech mode", false, "Hello", "R1", Which::Trigger, kSpeech, "Hello", "", true},
        {"music trigger of the track", true, "Rock", "R1", Which::Trigger, kMusic, "R1", "Rock", true},
        {"another track of the list", true, "Rock", "R1", Which::Trigger, kMusic, "R2", "Rock", false},
        {"the same track name in another list", true, "Rock", "R1", Which::Trigger, kMusic, "R1", "Jazz", false},
        {"the list without a track chosen", true, "Rock", "", Which::Trigger, kMusic, "R1", "Rock", false},
        {"the whole list", true, "Rock", full, Which::Trigger, kMusic, full, "Rock", true},
        {"the continuous mix", true, cm, "", Which::Trigger, kMusic, "", cm, true},
        {"a speech trigger in music mode", true, "Rock", "R1", Which::Trigger, kSpeech, "R1", "Rock", false},
        {"power-up of the title", false, "Hello", "", Which::PowerUp, kSpeech, "Hello", "", true},
        {"power-up nothing assigned", false, "Hello", "", Which::PowerUp, kEmpty, "Hello", "", false},
        {"power-up of the track", true, "Rock", "R2", Which::PowerUp, kMusic, "R2", "Rock", true},
        {"power-up of the continuous mix", true, cm, "", Which::PowerUp, kMusic, "", cm, true},
        {"GPS trigger of the title", false, "Hello", "", Which::Gps, kGpsTrigger, "Hello", kSpeechGroup, true},
        {"GPS trigger of a track named like the title", false, "Hello", "", Which::Gps, kGpsTrigger, "Hello", "Rock", false},
        {"deleted GPS trigger", false, "Hello", "", Which::Gps, kEmpty, "Hello", kSpeechGroup, false},
        {"GPS slot cleared with the project", false, "Hello", "", Which::Gps, "", "Hello", kSpeechGroup, false},
        {"GPS trigger of the track", true, "Rock", "R1", Which::Gps, kGpsTrigger, "R1", "Rock", true},
        {"GPS trigger of the whole list", true, "Rock", full, Which::Gps, kGpsTrigger, full, "Rock", true},
        {"GPS trigger of the continuous mix", true, cm, "", Which::Gps, kGpsTrigger, "", cm, true},
        {"GPS trigger of a title in music mode", true, "Rock", "R1", Which::Gps, kGpsTrigger, "R1", kSpeechGroup, false},
    };
    for (const BelongsCase& c : cases) {
        Project p;
        TriggerControls t;
        t.buttTrigMusic.setSelected(c.music);
        p.lstTrigLeft.addItem(c.L);
        p.lstTrigLeft.setListIndex(0);
        if (!c.R.isEmpty()) {
            p.lstTrigRight.addItem(c.R);
            p.lstTrigRight.setListIndex(0);
        }
        CardRecord r;
        r.name = CardValue(c.name);
        r.group = CardValue(c.group);
        CurrentSelection sel(p, t);
        bool got = false;
        switch (c.which) {
        case Which::Trigger: r.kind = CardValue(kTrigger); r.value = CardValue(c.kind); got = sel.triggerBelongs(r); break;
        case Which::PowerUp: r.kind = CardValue(c.kind); got = sel.powerUpBelongs(r); break;
        case Which::Gps: if (!c.kind.isEmpty()) r.kind = CardValue(c.kind); got = sel.gpsBelongs(r); break;
        }
        EXPECT_EQ(got, c.belongs) << c.what;
    }
}

struct TriggerPageTest : ::testing::Test, TriggerFixture {
    void SetUp() override {
        standardProject();
        enterPage();
    }
};

// ---- Trigger rows ----

TEST_F(TriggerPageTest, SpeechTickAssignsTheTitleAndKeepsTheOldGroup) {
    ASSERT_EQ(p.lstTrigLeft.rows(), QStringList({"Hello", "Bye"}));
    EXPECT_EQ(p.lstTrigLeft.selectedText(), "Hello");
    trigger(2).group = CardValue("Rock");  // left over from a music assignment
    p.changed = false;
    box(2).click();
    EXPECT_TRUE(p.changed);
    EXPECT_EQ(trigger(2).kind, kTrigger);
    EXPECT_EQ(trigger(2).value, kSpeech);
    EXPECT_EQ(trigger(2).name, "Hello");
    EXPECT_EQ(trigger(2).group, "Rock");
    EXPECT_EQ(trigger(2).tag, "2   ");

    // For another title the row stays ticked and grey, with its View button.
    left("Bye");
    EXPECT_TRUE(box(2).checked());
    EXPECT_FALSE(box(2).enabled());
    EXPECT_FALSE(tc.lblTrig[2].enabled());
    EXPECT_TRUE(view(2).enabled());
    EXPECT_TRUE(box(3).enabled());
    EXPECT_FALSE(box(3).checked());
    EXPECT_FALSE(view(3).enabled());

    // Back on its own title it can be unticked, which frees the trigger.
    left("Hello");
    EXPECT_TRUE(box(2).checked() && box(2).enabled());
    EXPECT_FALSE(view(2).enabled());
    p.changed = false;
    box(2).click();
    EXPECT_TRUE(p.changed);
    EXPECT_EQ(trigger(2).value, kEmpty);
    EXPECT_EQ(trigger(2).name, "Hello");
}

TEST_F(TriggerPageTest, MusicTicksAssignTheMixAWholeListAndATrack) {
    musicMode();
    ASSERT_EQ(p.lstTrigLeft.rows(), QStringList({kContinuousMix, "Rock", "Jazz"}));
    EXPECT_EQ(p.lstTrigLeft.selectedText(), kContinuousMix);
    EXPECT_EQ(p.lstTrigRight.count(), 0);
    EXPECT_TRUE(p.lstTrigRight.visible());
    EXPECT_TRUE(tc.lblTrigMuTitles.visible());
    EXPECT_EQ(tc.lblTrigSpTitles.caption(), "Music List Names");
    box(0).click();
    EXPECT_EQ(trigger(0).value, kMusic);
    EXPECT_EQ(trigger(0).group, kContinuousMix);
    EXPECT_EQ(trigger(0).name, "");

    left("Rock");
    EXPECT_EQ(p.lstTrigRight.rows(), QStringList({kPlayFullList, "R1", "R2"}));
    EXPECT_EQ(p.lstTrigRight.listIndex(), -1);
    // No track chosen: free rows cannot be ticked.
    EXPECT_FALSE(box(1).enabled());
    EXPECT_TRUE(view(0).enabled());
    right(kPlayFullList);
    box(1).click();
    right("R2");
    box(4).click();
    EXPECT_EQ(trigger(1).group, "Rock");
    EXPECT_EQ(trigger(1).name, kPlayFullList);
    EXPECT_EQ(trigger(4).value, kMusic);
    EXPECT_EQ(trigger(4).group, "Rock");
    EXPECT_EQ(trigger(4).name, "R2");
    box(4).click();
    EXPECT_EQ(trigger(4).value, kEmpty);

    // A list without tracks offers no rows on the right.
    left("Jazz");
    EXPECT_EQ(p.lstTrigRight.count(), 0);

    // A speech tick of a trigger that played music keeps the group, but plays the title.
    speechMode();
    EXPECT_FALSE(p.lstTrigRight.visible());
    EXPECT_FALSE(tc.lblTrigMuTitles.visible());
    EXPECT_EQ(tc.lblTrigSpTitles.caption(), "Speech Titles");
    right(QString());
    p.triggers[4].group = CardValue("Rock");
    box(4).click();
    EXPECT_EQ(trigger(4).value, kSpeech);
    EXPECT_EQ(trigger(4).group, "Rock");
    EXPECT_EQ(trigger(4).name, "Hello");
}

TEST_F(TriggerPageTest, TicksByTheRefreshTouchNoRecordAndMarkNothing) {
    box(3).click();  // Trigger 4 plays Hello
    left("Bye");
    trigger(3).name = CardValue("Hello");
    p.changed = false;
    // A tick inside a refresh shows an assignment: no record changes, nor the mark.
    p.refreshingChecks = true;
    box(5).setChecked(true);
    tc.chkPowerUp.setChecked(true);
    p.refreshingChecks = false;
    EXPECT_FALSE(p.changed);
    EXPECT_EQ(trigger(5).value, kEmpty);
    EXPECT_EQ(p.powerUp.kind, kEmpty);

    // The refresh of the next selection ticks Trigger 4 for Hello again, quietly.
    box(5).setChecked(false);
    left("Hello");
    EXPECT_TRUE(box(3).checked());
    EXPECT_EQ(trigger(3).name, "Hello");
    EXPECT_EQ(trigger(3).value, kSpeech);
}

// ---- Power-up ----

TEST_F(TriggerPageTest, PowerUpIsTheSelectionsOwnUntilUntickedThere) {
    EXPECT_TRUE(tc.chkPowerUp.enabled());
    EXPECT_FALSE(tc.buttViewPowerUp.enabled());
    p.changed = false;
    tc.chkPowerUp.click();
    EXPECT_TRUE(p.changed);
    EXPECT_EQ(p.powerUp.kind, kSpeech);
    EXPECT_EQ(p.powerUp.group, "");
    EXPECT_EQ(p.powerUp.name, "Hello");

    // Another title sees it ticked and grey; unticking it there frees nothing.
    left("Bye");
    EXPECT_TRUE(tc.chkPowerUp.checked());
    EXPECT_FALSE(tc.chkPowerUp.enabled());
    EXPECT_FALSE(tc.lblPowerUp.enabled());
    EXPECT_TRUE(tc.buttViewPowerUp.enabled());
    tc.chkPowerUp.setChecked(false);
    EXPECT_EQ(p.powerUp.kind, kSpeech);
    EXPECT_EQ(p.powerUp.name, "Hello");

    // In music mode the list without a track cannot take it; the mix shows it assigned.
    musicMode();
    EXPECT_TRUE(tc.chkPowerUp.checked());
    EXPECT_FALSE(tc.chkPowerUp.enabled());
    left("Rock");
    EXPECT_FALSE(tc.chkPowerUp.enabled());

    left("Hello");  // not a row in music mode: nothing
    speechMode();
    EXPECT_TRUE(tc.chkPowerUp.enabled() && tc.chkPowerUp.checked());
    tc.chkPowerUp.click();
    EXPECT_EQ(p.powerUp.kind, kEmpty);
    EXPECT_EQ(p.powerUp.name, "Hello");  // the other fields stay

    musicMode();
    left("Rock");
    right("R1");
    tc.chkPowerUp.click();
    EXPECT_EQ(p.powerUp.kind, kMusic);
    EXPECT_EQ(p.powerUp.group, "Rock");
    EXPECT_EQ(p.powerUp.name, "R1");
    right("R2");
    EXPECT_FALSE(tc.chkPowerUp.enabled());
    EXPECT_TRUE(tc.buttViewPowerUp.enabled());
    left(kContinuousMix);
    EXPECT_FALSE(tc.chkPowerUp.enabled());
    tc.chkPowerUp.setChecked(false);
    EXPECT_EQ(p.powerUp.kind, kMusic);
    left("Rock");
    right("R1");
    EXPECT_TRUE(tc.chkPowerUp.enabled());
    tc.chkPowerUp.click();
    EXPECT_EQ(p.powerUp.kind, kEmpty);
}

TEST_F(TriggerPageTest, PowerUpOfAMixTrackStaysOpenOnTheMix) {
    musicMode();
    // A power-up assigned to the mix by name is enabled on the mix.
    p.powerUp.kind = CardValue(kMusic);
    p.powerUp.group = CardValue(kContinuousMix);
    p.powerUp.name = CardValue("odd");
    left("Rock");
    left(kContinuousMix);
    EXPECT_TRUE(tc.chkPowerUp.enabled());
    EXPECT_TRUE(tc.chkPowerUp.checked());
}

// ---- View ----

TEST_F(TriggerPageTest, ViewSelectsTheModeAndTheRowsOfTheAssignment) {
    left("Bye");
    box(1).click();
    musicMode();
    left("Rock");
    right("R2");
    box(2).click();
    tc.chkPowerUp.click();
    left(kContinuousMix);

    // Viewing is no edit.
    p.changed = false;
    view(1).click();
    EXPECT_FALSE(p.changed);
    EXPECT_TRUE(tc.buttTrigSpeech.selected());
    EXPECT_EQ(p.lstTrigLeft.selectedText(), "Bye");
    EXPECT_TRUE(box(1).enabled() && box(1).checked());

    view(2).click();
    EXPECT_TRUE(tc.buttTrigMusic.selected());
    EXPECT_EQ(p.lstTrigLeft.selectedText(), "Rock");
    EXPECT_EQ(p.lstTrigRight.selectedText(), "R2");
    EXPECT_TRUE(box(2).enabled());

    speechMode();
    p.changed = false;
    tc.buttViewPowerUp.click();
    EXPECT_FALSE(p.changed);
    EXPECT_TRUE(tc.buttTrigMusic.selected());
    EXPECT_EQ(p.lstTrigRight.selectedText(), "R2");
    EXPECT_TRUE(tc.chkPowerUp.enabled());

    // A free trigger shows nothing.
    p.changed = false;
    view(6).click();
    EXPECT_FALSE(p.changed);
    EXPECT_EQ(p.lstTrigRight.selectedText(), "R2");
}

TEST_F(TriggerPageTest, ViewLeavesTheLastOfTwoEqualRowsSelected) {
    p.lstSpTitles.addItem("Hello");  // a second row of that text, as a damaged file may bring
    musicMode();
    p.triggers[0].value = CardValue(kSpeech);
    p.triggers[0].name = CardValue("Hello");
    view(0).click();
    EXPECT_EQ(p.lstTrigLeft.rows(), QStringList({"Hello", "Bye", "Hello"}));
    EXPECT_EQ(p.lstTrigLeft.listIndex(), 2);
}

// ---- Attributes ----

TEST_F(TriggerPageTest, VolumeAndInterruptionReachEveryLanguageEndlessLoopOnlyTracks) {
    // Hello: English loud and resumed, German as assigned. Shown from the first item;
    // showing writes nothing, so German keeps its own values until an option is clicked.
    p.mediaItems[1].loudVolume = -1;
    p.mediaItems[1].cancelOnInt = 0;
    left("Bye");
    p.changed = false;
    left("Hello");
    EXPECT_TRUE(tc.buttPlayLoudVolume.selected());
    EXPECT_TRUE(tc.buttResumeOnInt.selected());
    EXPECT_FALSE(p.changed);
    auto hello = [&](const char* lang) -> CardRecord& {
        for (CardRecord& r : p.mediaItems)
            if (r.kind == kSpeech && r.name == "Hello" && r.group == lang) return r;
        throw std::runtime_error("no item");
    };
    EXPECT_EQ(hello("DE").loudVolume, 0);
    EXPECT_EQ(hello("DE").cancelOnInt, -1);
    EXPECT_FALSE(tc.chkEndlessLoop.enabled());

    tc.buttPlayNormVolume.click();
    tc.buttCancelOnInt.click();
    for (const char* lang : {"EN", "DE"}) {
        EXPECT_EQ(hello(lang).loudVolume, 0) << lang;
        EXPECT_EQ(hello(lang).cancelOnInt, -1) << lang;
    }
    // Bye and the tracks keep theirs.
    for (const CardRecord& r : p.mediaItems)
        if (r.name != "Hello" && isItem(r)) {
            EXPECT_TRUE(r.loudVolume == 0 && r.cancelOnInt == -1) << r.name.toText().toStdString();
        }

    // A track: its item is shown and written, endless loop included, without marking changed.
    musicMode();
    left("Rock");
    EXPECT_FALSE(tc.buttPlayLoudVolume.enabled());
    p.mediaItems.back().endlessLoop = -1;  // R2
    right("R2");
    EXPECT_TRUE(tc.chkEndlessLoop.enabled() && tc.chkEndlessLoop.checked());
    tc.buttPlayLoudVolume.click();
    EXPECT_EQ(p.mediaItems.back().loudVolume, -1);
    right("R1");
    EXPECT_FALSE(tc.chkEndlessLoop.checked());
    EXPECT_TRUE(tc.buttPlayNormVolume.selected());
    p.changed = false;
    tc.chkEndlessLoop.click();
    EXPECT_TRUE(p.changed);
    EXPECT_EQ(p.mediaItems[p.mediaItems.size() - 2].endlessLoop, -1);
    EXPECT_EQ(p.mediaItems.back().endlessLoop, -1);
    EXPECT_EQ(p.mediaItems.back().loudVolume, -1);
}

TEST_F(TriggerPageTest, ASelectionWithoutAnItemKeepsTheOptionsAndWritesNothing) {
    title("Silent");  // no MP3 file in any language
    list("Pop", {"P1"});
    enterPage();
    tc.buttPlayLoudVolume.click();
    tc.buttResumeOnInt.click();
    const auto before = p.mediaItems;
    left("Silent");
    EXPECT_TRUE(tc.buttPlayLoudVolume.selected());
    EXPECT_TRUE(tc.buttResumeOnInt.selected());
    tc.buttPlayNormVolume.click();
    musicMode();
    left("Pop");
    right("P1");
    tc.chkEndlessLoop.click();
    tc.buttCancelOnInt.click();
    // Only Hello's items took the first two clicks.
    ASSERT_EQ(p.mediaItems.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(p.mediaItems[i].loudVolume, before[i].loudVolume) << i;
        EXPECT_EQ(p.mediaItems[i].endlessLoop, before[i].endlessLoop) << i;
        EXPECT_EQ(p.mediaItems[i].cancelOnInt, before[i].cancelOnInt) << i;
    }
}

// ---- Enable states by selection ----

TEST_F(TriggerPageTest, EnableStatesFollowTheKindOfSelection) {
    struct Row {
        const char* what;
        bool music;
        QString L, R;
        bool attributes, endless, triggers, powerUp;
    } rows[] = {
        {"speech title", false, "Bye", "", true, false, true, true},
        {"music list, no track", true, "Rock", "", false, false, false, false},
        {"continuous mix", true, kContinuousMix, "", false, false, true, true},
        {"whole list", true, "Rock", kPlayFullList, false, false, true, true},
        {"track", true, "Rock", "R1", true, true, true, true},
    };
    for (const Row& r : rows) {
        if (r.music) musicMode(); else speechMode();
        left(r.L);
        if (!r.R.isEmpty()) right(r.R);
        const std::string what = r.what;
        for (Control* c : std::initializer_list<Control*>{&tc.buttPlayNormVolume, &tc.buttPlayLoudVolume, &tc.Label5,
                                                         &tc.Label6, &tc.buttResumeOnInt, &tc.buttCancelOnInt, &tc.Label7, &tc.Label8})
            EXPECT_EQ(c->enabled(), r.attributes) << what << " " << c->name().toStdString();
        EXPECT_EQ(tc.chkEndlessLoop.enabled(), r.endless) << what;
        EXPECT_EQ(tc.lblEndlessLoop.enabled(), r.endless) << what;
        for (size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(tc.buttTrig[i].enabled(), r.triggers) << what << i;
            EXPECT_EQ(tc.lblTrig[i].enabled(), r.triggers) << what << i;
            EXPECT_FALSE(tc.buttViewTrig[i].enabled()) << what << i;
        }
        for (Control* c : std::initializer_list<Control*>{&tc.Frame2, &tc.txtGPSLatDeg, &tc.cmbGPSDist, &tc.cmbLonEW,
                                                         &tc.optGPSPlayOnce, &tc.buttGPSclear})
            EXPECT_EQ(c->enabled(), r.triggers) << what << " " << c->name().toStdString();
        EXPECT_FALSE(tc.buttGPSapply.enabled()) << what;
        EXPECT_EQ(tc.chkPowerUp.enabled(), r.powerUp) << what;
        EXPECT_FALSE(tc.buttViewPowerUp.enabled()) << what;
    }
}

TEST(TriggerPageEntry, EmptyModesLeaveNothingToTick) {
    TriggerFixture f;
    f.list("Rock", {"R1"});
    f.enterPage();
    // Speech mode without titles: nothing listed, every panel off, the right list as it was.
    EXPECT_EQ(f.p.lstTrigLeft.count(), 0);
    EXPECT_FALSE(f.p.lstTrigRight.visible());
    for (size_t i = 0; i < 7; ++i) EXPECT_FALSE(f.tc.buttTrig[i].enabled()) << i;
    EXPECT_FALSE(f.tc.chkPowerUp.enabled());
    EXPECT_FALSE(f.tc.buttPlayLoudVolume.enabled());
    EXPECT_FALSE(f.tc.Frame2.enabled());

    f.musicMode();
    f.left("Rock");
    EXPECT_TRUE(f.p.lstTrigRight.visible());
    f.speechMode();
    EXPECT_TRUE(f.p.lstTrigRight.visible());  // speech mode without titles leaves it

    // Music mode without lists hides it.
    f.t.f().music.buttDelMuList.click();
    ASSERT_EQ(f.p.lstMuList.count(), 0);
    f.musicMode();
    EXPECT_FALSE(f.p.lstTrigRight.visible());
    EXPECT_FALSE(f.tc.lblTrigMuTitles.visible());
    EXPECT_EQ(f.p.lstTrigLeft.count(), 0);
    EXPECT_FALSE(f.tc.chkPowerUp.enabled());
}

TEST_F(TriggerPageTest, RowsOfAPageLeftFromAnotherProjectAssignNothing) {
    box(0).click();
    // The project is cleared and filled again (Open) while the page stays in front.
    p.clear();
    trigger(0).value = CardValue(kMusic);
    trigger(0).group = CardValue("Loaded");
    trigger(0).name = CardValue("L1");
    ASSERT_TRUE(box(0).enabled() && box(0).checked());
    box(0).click();
    EXPECT_EQ(trigger(0).value, kMusic);
    EXPECT_EQ(trigger(0).name, "L1");
    // The page now shows the records as they are.
    EXPECT_TRUE(box(0).checked());
    EXPECT_FALSE(box(0).enabled());
    EXPECT_TRUE(view(0).enabled());
    EXPECT_FALSE(box(1).enabled());
    tc.txtGPSLatDeg.setText("10");
    tc.buttGPSapply.click();
    EXPECT_EQ(p.gpsTriggers.size(), 1u);
}

TEST_F(TriggerPageTest, OpenWhileThePageIsInFrontShowsTheFileRead) {
    box(0).click();  // Hello
    musicMode();
    left("Rock");
    right("R1");
    box(1).click();
    const QString file = t.path(QStringLiteral("page.crd3"));
    ASSERT_TRUE(t->cardFile->savePath(file).ok);

    struct Case {
        bool music;
        QStringList rows;
        int ownRow;  // the trigger that belongs to the first row, the other is greyed
    };
    const Case cases[] = {{false, {"Hello", "Bye"}, 0}, {true, {kContinuousMix, "Rock"}, -1}};
    for (const Case& c : cases) {
        c.music ? musicMode() : speechMode();
        ASSERT_TRUE(t->cardFile->openPath(file).ok);
        EXPECT_EQ(p.lstTrigLeft.rows(), c.rows) << c.music;
        EXPECT_EQ(p.lstTrigLeft.listIndex(), 0) << c.music;
        EXPECT_EQ(p.lstTrigRight.visible(), c.music);
        for (int i : {0, 1}) {
            EXPECT_TRUE(box(i).checked()) << c.music << i;
            EXPECT_EQ(box(i).enabled(), i == c.ownRow) << c.music << i;
            EXPECT_EQ(view(i).enabled(), i != c.ownRow) << c.music << i;
        }
        EXPECT_TRUE(box(2).enabled()) << c.music;  // free, and the first row can take it
        box(2).click();
        EXPECT_EQ(trigger(2).value, c.music ? kMusic : kSpeech);
        EXPECT_EQ(trigger(2).group, c.music ? kContinuousMix : QString()) << c.music;
        box(2).click();
    }
}

TEST(TriggerPageEntry, ShowingAnOpenedProjectIsNoChange) {
    TriggerFixture f;
    f.language("EN");
    f.title("Hello");
    f.item(kSpeech, "Hello", "EN");
    f.enterPage();
    f.box(0).click();
    f.tc.txtGPSLatDeg.type("45");
    f.tc.txtGPSLatMin.type("0");
    f.tc.txtGPSLonDeg.type("0");
    f.tc.txtGPSLonMin.type("0");
    f.tc.buttGPSapply.click();
    const QString file = f.t.path(QStringLiteral("speech.crd3"));
    ASSERT_TRUE(f.t->cardFile->savePath(file).ok);
    f.tc.buttGPSclear.click();
    f.box(0).click();
    f.p.changed = false;
    ASSERT_TRUE(f.t->cardFile->openPath(file).ok);
    EXPECT_EQ(f.p.lstTrigLeft.selectedText(), "Hello");
    EXPECT_TRUE(f.box(0).checked());
    EXPECT_EQ(f.tc.txtGPSLatDeg.text(), "045");
    EXPECT_FALSE(f.p.changed);  // a file of speech only: Open keeps changed as it was
}

// ---- Jog mode ----

TEST_F(TriggerPageTest, JogModeHidesFourRowsAndTheirAssignmentsStillReachTheCard) {
    for (int i = 0; i < 7; ++i) box(i).click();
    p.changed = false;
    tc.chkJogMode.click();
    EXPECT_TRUE(p.changed);
    for (int i = 0; i < 7; ++i) {
        const bool shown = !(i == 0 || i == 1 || i == 5 || i == 6);
        EXPECT_EQ(box(i).visible(), shown) << i;
        EXPECT_EQ(tc.lblTrig[size_t(i)].visible(), shown) << i;
        EXPECT_EQ(view(i).visible(), shown) << i;
        EXPECT_EQ(trigger(i).value, kSpeech) << i;
    }
    CardImageBuilder b = t->imageBuilder();
    b.numberFiles();
    const QByteArray image = b.layoutImage(1);
    EXPECT_EQ(uint8_t(image[38]) & 0x01, 0x01);
    for (int i = 0; i < 7; ++i) {
        const int ref = (uint8_t(image[112 + 2 * i]) << 8) | uint8_t(image[113 + 2 * i]);
        EXPECT_EQ(ref, 0xFE01) << "Trigger " << i + 1;  // Hello, the first title
    }
    tc.chkJogMode.click();
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(box(i).visible() && view(i).visible()) << i;
}

}  // namespace
