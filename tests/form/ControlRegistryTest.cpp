#include "form/ControlRegistry.h"
#include "form/ControlTree.h"
#include "controls/Controls.h"
#include "support/TestCore.h"
#include <gtest/gtest.h>

namespace {

TEST(ControlRegistry, FindsEveryWindowsControlsByTheirNames) {
    TestCore t;
    ControlRegistry reg(t.f(), t.p());
    const struct { const char* name; Control* control; const char* window; int page; } cases[] = {
        {"txtNewLang", &t.f().speech.txtNewLang, "frmMain", 1},
        {"lstLangs", &t.p().lstLangs, "frmMain", 1},
        {"lstMuList", &t.p().lstMuList, "frmMain", 2},
        {"lblMP3tagAlbum", &t.f().music.lblMP3tagAlbum, "frmMain", 2},
        {"buttTrig(3)", &t.f().trig.buttTrig[3], "frmMain", 3},
        {"buttViewTrig(6)", &t.f().trig.buttViewTrig[6], "frmMain", 3},
        {"lstTrigRight", &t.p().lstTrigRight, "frmMain", 3},
        {"Label1", &t.f().trig.Label1, "frmMain", 3},
        {"lstDefaultLangs", &t.p().lstDefaultLangs, "frmMain", 4},
        {"buttPlayExtChime", &t.f().setup.buttPlayExtChime, "frmMain", 4},
        {"crcLangCheck", &t.f().create.crcLangCheck, "frmMain", 5},
        {"FrameArea(5)", &t.f().FrameArea[4], "frmMain", 0},
        {"mnuFileSave", &t.f().mnuFileSave, "frmMain", 0},
        {"frmMain.Tabs", &t.f().Tabs, "frmMain", 0},
        {"sbStatusBar", &t.f().sbStatusBar, "frmMain", 0},
        {"frmAbout.Label1", &t.f().about.Label1, "frmAbout", 0},
        {"frmAbout", &t.f().about.frmAbout, "frmAbout", 0},
        {"frmSystemText.Label1", &t.f().systemText.Label1, "frmSystemText", 0},
        {"frmSystemText.txtSystemText(17)", &t.f().systemText.txtSystemText[17], "frmSystemText", 0},
        // A name no other window has needs no qualifier; one the main window has means its own.
        {"txtSystemText(17)", &t.f().systemText.txtSystemText[17], "frmSystemText", 0},
        {"cmdOK", &t.f().about.cmdOK, "frmAbout", 0},
        {"lstMuTrack", &t.p().lstMuTrack(0), "frmMain", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto e = reg.find(QString::fromLatin1(c.name));
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->control, c.control);
        EXPECT_EQ(e->window, QString::fromLatin1(c.window));
        EXPECT_EQ(e->page, c.page);
    }
    for (const char* unknown : {"txtSystemText(18)", "buttTrig(7)", "frmAbout.txtNewLang", "Nothing", "Label2"})
        EXPECT_FALSE(reg.find(QString::fromLatin1(unknown))) << unknown;
}

TEST(ControlRegistry, TrackListIsTheOneShownForTheCurrentMusicList) {
    TestCore t;
    ControlRegistry reg(t.f(), t.p());
    t.p().createMuTrack();
    t.p().createMuTrack();
    t.p().curMuList = 2;
    EXPECT_EQ(reg.find("lstMuTrack")->control, &t.p().lstMuTrack(2));
    EXPECT_EQ(reg.find("lstMuTrack(1)")->control, &t.p().lstMuTrack(1));
    EXPECT_EQ(reg.find("lstMuTrack(1)")->page, 2);
}

TEST(ControlRegistry, NamesAreUniquePerWindowAndEveryDeclaredFrameExists) {
    TestCore t;
    ControlRegistry reg(t.f(), t.p());
    EXPECT_EQ(reg.duplicateNames(), QStringList());
    for (const QString window : {"frmMain", "frmAbout", "frmSystemText"}) {
        const auto all = reg.controls(window);
        EXPECT_GT(all.size(), 3u) << window.toStdString();
        for (const ControlEntry& e : all) {
            const QString parent = controltree::parentOf(window, e.control->name());
            if (parent.isEmpty()) continue;
            const auto frame = reg.find(window + "." + parent);
            EXPECT_TRUE(frame.has_value()) << (window + "." + e.control->name() + " in " + parent).toStdString();
        }
    }
    for (const QString& name : controltree::placed()) EXPECT_TRUE(reg.find(name)) << name.toStdString();
}

TEST(ControlRegistry, TellsWhyTheOperatorCannotReachAControl) {
    TestCore t;
    ControlRegistry reg(t.f(), t.p());
    auto why = [&](const char* name, const ControlRegistry::Windows& w = {}) {
        return reg.reachable(*reg.find(QString::fromLatin1(name)), w).why;
    };
    EXPECT_EQ(why("txtNewLang"), "");
    EXPECT_EQ(why("mnuFileSave"), "");
    EXPECT_EQ(why("buttAddLang"), "buttAddLang is disabled");
    EXPECT_EQ(why("txtNewMuList"), "txtNewMuList is on page 2 (\"Music\"), which is not in front");
    EXPECT_EQ(why("lstMuTrack(0)"), "lstMuTrack(0) is on page 2 (\"Music\"), which is not in front");
    t.f().Tabs.select(2);
    EXPECT_EQ(why("txtNewMuList"), "");
    EXPECT_EQ(why("txtNewLang"), "txtNewLang is on page 1 (\"Speech\"), which is not in front");

    t.f().Tabs.select(3);
    t.f().trig.optGPSPlayOnce.setEnabled(true);  // the page without a selection disables it
    t.f().trig.Frame2.setEnabled(false);
    EXPECT_EQ(why("optGPSPlayOnce"), "optGPSPlayOnce is inside Frame2, which is disabled");
    t.f().trig.Frame2.setEnabled(true);
    t.f().trig.Frame14.setVisible(false);
    EXPECT_EQ(why("optGPSPlayOnce"), "optGPSPlayOnce is inside Frame14, which is hidden");
    t.f().trig.Frame14.setVisible(true);
    t.f().mnuFile.setEnabled(false);
    EXPECT_EQ(why("mnuFileSaveAs"), "mnuFileSaveAs is inside mnuFile, which is disabled");
    t.f().mnuFile.setEnabled(true);

    EXPECT_EQ(why("frmAbout.cmdOK"), "cmdOK is in the window frmAbout, which is not shown");
    const ControlRegistry::Windows aboutOpen{{"frmAbout"}, "frmAbout"};
    EXPECT_EQ(why("frmAbout.cmdOK", aboutOpen), "");
    EXPECT_EQ(why("Tabs", aboutOpen), "Tabs is behind the window frmAbout, which is open");
    const ControlRegistry::Windows textsOpen{{"frmSystemText"}, ""};
    EXPECT_EQ(why("frmSystemText.txtSystemText(0)", textsOpen), "");
    EXPECT_EQ(why("Tabs", textsOpen), "");
}

}
