#include "triggers/TriggerControls.h"

TriggerControls::TriggerControls() {
    buttTrigSpeech.joinGroup(&modeGroup);
    buttTrigMusic.joinGroup(&modeGroup);
    buttTrigSpeech.setSelected(true);
    Label1.setCaption(QStringLiteral("Speech"));
    Label3.setCaption(QStringLiteral("Music"));
    Label1.clickable = Label3.clickable = true;
    lblTrigSpTitles.setCaption(QStringLiteral("Speech Titles"));
    lblTrigMuTitles.setCaption(QStringLiteral("Music Titles"));
    lblTrigMuTitles.setVisible(false);
    for (int i = 0; i < Project::TriggerCount; ++i) {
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
    // The hemispheres are chosen by row: Apply stores the row, never a typed text.
    cmbLatNS.editable = false;
    cmbLonEW.editable = false;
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
    buttGPSimport.setCaption(QStringLiteral("Import GPX..."));
    buttGPSexport.setCaption(QStringLiteral("Export GPX..."));
}
