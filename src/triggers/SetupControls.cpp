#include "triggers/SetupControls.h"
#include "triggers/SystemTextForm.h"

#include <utility>

CardSettings startUpCardSettings() {
    CardSettings s;
    s.playExtChime = true;
    s.chimeAlways = true;
    static_assert(SystemTextForm::TextCount == CardSettings::DisplayTextCount, "one original for each display text");
    for (int i = 0; i < CardSettings::DisplayTextCount; ++i) s.displayTexts[size_t(i)] = SystemTextForm::originalTexts()[i];
    return s;
}

SetupControls::SetupControls() {
    fraChimeSettings.setCaption(QStringLiteral("Chime Settings"));
    for (OptionButton* o : {&buttDisableChime, &buttPlayExtChime, &buttPlayIntChime}) o->joinGroup(&chimeSource);
    for (OptionButton* o : {&buttChimeAlways, &buttChimeOnce}) o->joinGroup(&chimeRepeat);
    const CardSettings start = startUpCardSettings();
    for (const auto& [button, selected] : {std::pair{&buttDisableChime, start.disableChime},
                                           std::pair{&buttPlayExtChime, start.playExtChime},
                                           std::pair{&buttPlayIntChime, start.playIntChime},
                                           std::pair{&buttChimeAlways, start.chimeAlways},
                                           std::pair{&buttChimeOnce, start.chimeOnce}})
        if (selected) button->setSelected(true);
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
