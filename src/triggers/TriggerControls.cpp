#include "triggers/SetupControls.h"
#include "triggers/SystemTextForm.h"
#include "triggers/TriggerControls.h"

TriggerControls::TriggerControls() {
    buttTrigSpeech.joinGroup(&modeGroup);
    buttTrigMusic.joinGroup(&modeGroup);
    buttTrigSpeech.setSelected(true);
    Label1.setCaption(QStringLiteral("Speech"));
    Label3.setCaption(QStringLiteral("Music"));
    lblTrigSpTitles.setCaption(QStringLiteral("Speech Titles"));
    lblTrigMuTitles.setCaption(QStringLiteral("Music Titles"));
    lblTrigMuTitles.setVisible(false);
    for (int i = 0; i < 7; ++i) {
        buttTrig[size_t(i)].setName(QStringLiteral("buttTrig(%1)").arg(i));
        lblTrig[size_t(i)].setName(QStringLiteral("lblTrig(%1)").arg(i));
        lblTrig[size_t(i)].setCaption(QStringLiteral("Trigger %1").arg(i + 1));
        buttViewTrig[size_t(i)].setName(QStringLiteral("buttViewTrig(%1)").arg(i));
        buttViewTrig[size_t(i)].setCaption(QStringLiteral("View"));
    }
    lblPowerUp.setCaption(QStringLiteral("Play  at Power-up or when Idle"));
    buttViewPowerUp.setCaption(QStringLiteral("View"));
    buttPlayNormVolume.joinGroup(&volumeGroup);
    buttPlayLoudVolume.joinGroup(&volumeGroup);
    buttPlayNormVolume.setSelected(true);
    Label5.setCaption(QStringLiteral("Play at normal volume"));
    Label6.setCaption(QStringLiteral("Play at preset \"loud\" volume"));
    buttResumeOnInt.joinGroup(&interruptGroup);
    buttCancelOnInt.joinGroup(&interruptGroup);
    buttCancelOnInt.setSelected(true);
    Label7.setCaption(QStringLiteral("Resume if interrupted"));
    Label8.setCaption(QStringLiteral("Cancel if interrupted"));
    lblEndlessLoop.setCaption(QStringLiteral("Play track in endless loop"));
    lblJogMode.setCaption(QStringLiteral("Enable \"Jog\" Mode"));
    const QString jogTip = QStringLiteral("Causes Trigger 6 and Trigger 7 to simulate a left turn and right turn of the knob, respectively, followed by a button push.  Useful for stepping through a playlist.");
    chkJogMode.setToolTip(jogTip);
    lblJogMode.setToolTip(jogTip);

    Frame2.setCaption(QStringLiteral("GPS Trigger"));
    lblGPSDist1.setCaption(QStringLiteral("Play when GPS position is within:"));
    lblGPSDist2.setCaption(QStringLiteral("nm of:"));
    lblGPSLat.setCaption(QStringLiteral("Latitude:"));
    lblGPSLon.setCaption(QStringLiteral("Longitude:"));
    lblGPSDeg.setCaption(QStringLiteral("Deg."));
    lblGPSMin.setCaption(QStringLiteral("Minutes"));
    optGPSPlayOnce.joinGroup(&gpsRepeatGroup);
    optGPSPlayAlways.joinGroup(&gpsRepeatGroup);
    optGPSPlayOnce.setSelected(true);
    lblGPSPlayAlways.setCaption(QStringLiteral("Trigger every time"));
    lblGPSPlayOnce.setCaption(QStringLiteral("Trigger first time only"));
    buttGPSapply.setCaption(QStringLiteral("Apply"));
    buttGPSclear.setCaption(QStringLiteral("Clear"));
}

SetupControls::SetupControls() {
    fraChimeSettings.setCaption(QStringLiteral("Chime Settings"));
    for (OptionButton* o : {&buttDisableChime, &buttPlayExtChime, &buttPlayIntChime}) o->joinGroup(&chimeSource);
    for (OptionButton* o : {&buttChimeAlways, &buttChimeOnce}) o->joinGroup(&chimeRepeat);
    buttPlayExtChime.setSelected(true);
    buttChimeAlways.setSelected(true);
    Label9.setCaption(QStringLiteral("Disable chime"));
    Label20.setCaption(QStringLiteral("Play external chime"));
    Label22.setCaption(QStringLiteral("Play internal chime"));
    Label24.setCaption(QStringLiteral("File to play as chime sound:"));
    txtChimeFileName.setEnabled(false);
    Label24.setEnabled(false);
    buttGetChimeFile.setCaption(QStringLiteral("Browse..."));
    buttGetChimeFile.setEnabled(false);
    Label17.setCaption(QStringLiteral("Chime before playing each language"));
    Label19.setCaption(QStringLiteral("Chime before playing first language only"));
    fraCardTitle.setCaption(QStringLiteral("Card Title (displayed at power-up)"));
    Label12.setCaption(QStringLiteral("Line 1:"));
    Label15.setCaption(QStringLiteral("Line 2:"));
    txtCardTitle1.fixedFont = true;
    txtCardTitle2.fixedFont = true;
    fraDefaultLangs.setCaption(QStringLiteral("Default Languages Enabled"));
    buttAdvancedSettings.setCaption(QStringLiteral("System Text..."));
}

const QStringList& SystemTextForm::originalTexts() {
    static const QStringList texts = {
        QStringLiteral("=Speech=  (Play)"), QStringLiteral("Choose Languages"),
        QStringLiteral("(Language Menu)"),  QStringLiteral("Continuous Mix"),
        QStringLiteral("=Music=   (Play)"), QStringLiteral("=Music= (Select)"),
        QStringLiteral("= End of List ="),  QStringLiteral("(Return to Menu)"),
        QStringLiteral("Play Whole List"),  QStringLiteral("=Music=   (Play)"),
        QStringLiteral(" ==< PLAYING >=="), QStringLiteral(" (Push to Pause)"),
        QStringLiteral(" == <PAUSED> =="),  QStringLiteral(" (Push to Play)"),
        QStringLiteral("(Push to change)"), QStringLiteral(" (Hold to Stop) "),
        QStringLiteral("==< CHIMING >=="),  QStringLiteral("(Please Wait...)")};
    return texts;
}

SystemTextForm::SystemTextForm() {
    frmSystemText.setCaption(QStringLiteral("Change System Text"));
    frmSystemText.setVisible(false);
    Label1.setCaption(QStringLiteral("Original Text"));
    Label2.setCaption(QStringLiteral("Replacement Text"));
    for (int i = 0; i < 18; ++i) {
        lblSystemText[size_t(i)].setName(QStringLiteral("lblSystemText(%1)").arg(i));
        lblSystemText[size_t(i)].setCaption(originalTexts()[i]);
        txtSystemText[size_t(i)].setName(QStringLiteral("txtSystemText(%1)").arg(i));
        txtSystemText[size_t(i)].fixedFont = true;
    }
    buttSystemTextRestore.setCaption(QStringLiteral("Restore Original Text"));
    buttSystemTextSave.setCaption(QStringLiteral("Save"));
    buttSystemTextCancel.setCaption(QStringLiteral("Cancel"));
}
