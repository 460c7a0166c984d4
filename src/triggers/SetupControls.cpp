#include "triggers/SetupControls.h"

SetupControls::SetupControls() {
    fraChimeSettings.setCaption(QStringLiteral("Chime Settings"));
    for (OptionButton* o : {&buttDisableChime, &buttPlayExtChime, &buttPlayIntChime}) o->joinGroup(&chimeSource);
    for (OptionButton* o : {&buttChimeAlways, &buttChimeOnce}) o->joinGroup(&chimeRepeat);
    buttPlayExtChime.setSelected(true);
    buttChimeAlways.setSelected(true);
    Label9.setCaption(QStringLiteral("Disable chime"));
    Label20.setCaption(QStringLiteral("Play external chime"));
    Label20.clickable = true;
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
