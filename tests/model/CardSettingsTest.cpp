// The window's card settings: each one read from its own control.
#include "form/Core.h"
#include "support/TestCore.h"
#include "triggers/SystemTextForm.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(CardSettings, EachSettingComesFromItsOwnControl) {
    using Change = std::function<void(MainForm&)>;
    using Expect = std::function<void(CardSettings&)>;
    const struct { const char* what; Change change; Expect expect; } cases[] = {
        {"first card title", [](MainForm& f) { f.setup.txtCardTitle1.setText(QStringLiteral("One")); },
         [](CardSettings& s) { s.cardTitle1 = QStringLiteral("One"); }},
        {"second card title", [](MainForm& f) { f.setup.txtCardTitle2.setText(QStringLiteral("Two")); },
         [](CardSettings& s) { s.cardTitle2 = QStringLiteral("Two"); }},
        {"chime once", [](MainForm& f) { f.setup.buttChimeOnce.click(); },
         [](CardSettings& s) { s.chimeOnce = true; s.chimeAlways = false; }},
        {"internal chime", [](MainForm& f) { f.setup.buttPlayIntChime.click(); },
         [](CardSettings& s) { s.playIntChime = true; s.playExtChime = false; }},
        {"no chime", [](MainForm& f) { f.setup.buttDisableChime.click(); },
         [](CardSettings& s) { s.disableChime = true; s.playExtChime = false; }},
        {"chime file", [](MainForm& f) { f.setup.txtChimeFileName.setText(QStringLiteral("bell.mp3")); },
         [](CardSettings& s) { s.chimeFile = QStringLiteral("bell.mp3"); }},
        {"jog mode", [](MainForm& f) { f.trig.chkJogMode.setChecked(true); },
         [](CardSettings& s) { s.jogMode = true; }},
        {"a display text typed and not saved", [](MainForm& f) { f.systemText.txtSystemText[5].setText(QStringLiteral("Typed")); },
         [](CardSettings& s) { s.displayTexts[5] = QStringLiteral("Typed"); }},
    };

    // At start-up: the external chime before each language, no titles, the original texts.
    TestCore fresh;
    CardSettings startUp;
    startUp.chimeAlways = true;
    startUp.playExtChime = true;
    for (int i = 0; i < CardSettings::DisplayTextCount; ++i) startUp.displayTexts[size_t(i)] = SystemTextForm::originalTexts()[i];
    ASSERT_TRUE(fresh->cardSettings() == startUp);

    for (const auto& k : cases) {
        TestCore t;
        k.change(t.f());
        CardSettings expected = startUp;
        k.expect(expected);
        const CardSettings got = t->cardSettings();
        EXPECT_TRUE(got == expected) << k.what;
    }
}

}  // namespace
