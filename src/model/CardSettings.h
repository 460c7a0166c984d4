#pragma once
// The operator's settings that the card file and the card image hold beside the project's
// records: the card titles and chime options of the Setup page, the jog mode of the
// Triggers page, and the display texts as the display-text dialog holds them. A plain
// value: the window fills it from its controls (Core::cardSettings()), a test or a
// converter fills it directly.
#include <QString>
#include <array>

struct CardSettings {
    // The player's display texts; the card file and the card image hold as many.
    static constexpr int DisplayTextCount = 18;

    QString cardTitle1;
    QString cardTitle2;
    // The chime option buttons, each as it is selected: how often the chime plays (before
    // each language, or once) and which one (the external file, the internal one, none).
    bool chimeAlways = false;
    bool chimeOnce = false;
    bool playExtChime = false;
    bool playIntChime = false;
    bool disableChime = false;
    QString chimeFile;  // the external chime's file name
    bool jogMode = false;
    // The texts of the image; the card file takes its display texts from the project's
    // records, which the dialog's Save fills.
    std::array<QString, DisplayTextCount> displayTexts;

    bool operator==(const CardSettings&) const = default;
};
