#include "form/StartUp.h"
#include "platform/SingleInstance.h"
#include "support/TestCore.h"
#include <cerrno>
#include <gtest/gtest.h>

namespace {

const QString kFirmwareSuffix = QString(40, ' ') + "ZEV300 firmware version: ";

TEST(StartUp, FirmwareVersionIsTheFiveCharactersFromTheSecond) {
    const struct { QString line; QString version; } cases[] = {
        {":03.04 ZEV300 firmware", "03.04"},
        {"x3.0", "3.0"},
        {"ab", "b"},
        {":", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        TestCore t(c.line);
        EXPECT_EQ(t.p().firmwareVersion, c.version);
        EXPECT_EQ(t.f().sbStatusBar.caption(), "No tracks selected" + kFirmwareSuffix + c.version);
        EXPECT_TRUE(t.dialogs.messages.empty());
    }
}

TEST(StartUp, MissingFirmwareIsReportedAndStartUpGoesOn) {
    TestCore t(QString{});
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    const MessageRequest& m = t.dialogs.messages[0].request;
    EXPECT_EQ(m.text, "Cannot find ZEV300 firmware file " + t.path("firmware") + "/0002.hex. Please reinstall Loadwise.");
    EXPECT_EQ(m.icon, MsgIcon::Critical);
    EXPECT_EQ(m.title, "");
    // Below it, where the vendor's files go.
    EXPECT_EQ(m.detail, "The vendor's files go into the folders firmware/ and files/ beside the program (" + t.dir.path() +
                            "), or of the installed data folder (" LOADWISE_DATADIR ").");
    EXPECT_EQ(t.p().firmwareVersion, "");
    EXPECT_EQ(t.f().sbStatusBar.caption(), "No tracks selected");
    EXPECT_EQ(t.p().appDir, t.dir.path());
    EXPECT_EQ(t.p().filesDir, t.path("files"));
    EXPECT_EQ(t.p().chimesDir, t.path("Chimes"));
}

// A firmware file that is there but cannot be read is reported with the system's reason.
TEST(StartUp, UnreadableFirmwareIsReportedAndStartUpGoesOn) {
    TestCore t(QStringLiteral(":03.04 firmware"), false);
    const QString firmware = t.path("firmware") + "/0002.hex";
    t.fs.firstLineFailures[firmware] = EIO;
    t->startUp->Form_Load();
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    const MessageRequest& m = t.dialogs.messages[0].request;
    EXPECT_EQ(m.text, "Cannot read ZEV300 firmware file " + firmware + ": Input/output error.  Please reinstall Loadwise.");
    EXPECT_EQ(m.icon, MsgIcon::Critical);
    EXPECT_EQ(t.p().firmwareVersion, "");
    EXPECT_EQ(t.f().sbStatusBar.caption(), "No tracks selected");
}

TEST(StartUp, RepeatedInitialisationFillsGpsListsOnceAndKeepsDisplayTexts) {
    TestCore t;
    t.f().systemText.txtSystemText[4].setText("Edited");
    t->startUp->Form_Load();
    const auto& trig = t.f().trig;
    EXPECT_EQ(trig.cmbLatNS.rows(), (QStringList{"N", "S"}));
    EXPECT_EQ(trig.cmbLatNS.listIndex(), 0);
    EXPECT_EQ(trig.cmbLonEW.rows(), (QStringList{"W", "E"}));
    EXPECT_EQ(trig.cmbLonEW.listIndex(), 0);
    EXPECT_EQ(trig.cmbGPSDist.rows(), (QStringList{"0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "4.5",
                                                   "5", "10", "15", "20", "25", "50", "100"}));
    EXPECT_EQ(trig.cmbGPSDist.listIndex(), -1);
    EXPECT_EQ(t.f().systemText.txtSystemText[4].text(), "Edited");
    EXPECT_EQ(t.f().systemText.txtSystemText[0].text(), "=Speech=  (Play)");
}

class Refusing : public SingleInstance {
public:
    bool acquire() override { return false; }
};

TEST(StartUp, SecondCopyIsRefusedWithItsMessageAndEnds) {
    TestCore t(":03.04", false);
    Refusing other;
    t->pf.instance = &other;
    bool ended = false;
    t->endProgram = [&] { ended = true; };
    EXPECT_FALSE(t->startUp->Form_Load());
    EXPECT_TRUE(ended);
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    const MessageRequest& m = t.dialogs.messages[0].request;
    EXPECT_EQ(m.text, "A previous instance of ZEV-300 is still running.  Use CTRL-ALT-DEL to stop the previous task, and run the program again.");
    EXPECT_EQ(m.title, "Loadwise Error ");
    EXPECT_EQ(m.icon, MsgIcon::Exclamation);
    EXPECT_EQ(m.buttons, MsgButtons::Ok);
}

TEST(StartUp, PageSwitchRebuildsDefaultLanguagesThatStillExist) {
    TestCore t;
    Project& p = t.p();
    for (const char* l : {"EN", "DE", "FR"}) p.lstLangs.addItem(l);
    auto langRecord = [](const char* l) { CardRecord r; r.kind = CardValue("lstDefaultLangs"); r.group = CardValue(l); return r; };
    p.defaultLangs = {CardRecord(), langRecord("FR"), langRecord("IT"), langRecord("EN")};
    t.f().Tabs.select(4);
    EXPECT_EQ(t.f().frontFrame, 4);
    EXPECT_TRUE(t.f().frameArea(4).visible());
    EXPECT_FALSE(t.f().frameArea(1).visible());
    EXPECT_EQ(p.lstDefaultLangs.rows(), (QStringList{"EN", "DE", "FR"}));
    ASSERT_EQ(p.defaultLangs.size(), 3u);
    EXPECT_EQ(p.defaultLangs[1].group.toText(), "EN");
    EXPECT_EQ(p.defaultLangs[2].group.toText(), "FR");
    EXPECT_FALSE(p.changed);

    // When none of them exists any more, no row is selected and the records stay.
    p.lstLangs.clear();
    p.lstLangs.addItem("ES");
    t.f().Tabs.select(4);
    EXPECT_EQ(p.defaultLangs.size(), 3u);
}

TEST(StartUp, NewBringsTheFirstTabToTheFrontWithoutAPageSwitch) {
    TestCore t;
    for (int page : {3, 4, 5}) {
        SCOPED_TRACE(page);
        t.f().Tabs.select(page);
        int switches = 0;
        int tabEvents = 0;
        const auto pageSwitch = t.f().Tabs.onClick;
        t.f().Tabs.onClick = [&] { ++switches; pageSwitch(); };
        auto sub = t.f().Tabs.listen([&](ControlEvent e, int) { tabEvents += e == ControlEvent::Selection; });
        t.dialogs.answers.push_back(MsgAnswer::Yes);
        t.f().mnuFileNew.click();
        EXPECT_EQ(t.f().frontFrame, 1);
        EXPECT_EQ(t.f().Tabs.selectedIndex(), 1);
        EXPECT_EQ(tabEvents, 1);
        EXPECT_EQ(switches, 0);
        // The page the operator picks next switches as ever.
        t.f().Tabs.select(page);
        EXPECT_EQ(switches, 1);
        EXPECT_EQ(t.f().frontFrame, page);
        t.f().Tabs.onClick = pageSwitch;
    }
}

TEST(StartUp, AboutShowsTheFirmwareVersion) {
    TestCore t(":9.87x");
    t.f().mnuHelpAbout.click();
    EXPECT_EQ(t.f().about.Label2.caption(), "9.87x");
    EXPECT_EQ(t.dialogs.formsShown, QStringList{"frmAbout"});
}

}
