#pragma once
// The main window, headless: tabs, page frames, status bar, menus, and every page's controls.
#include "cardcreate/CreateCardControls.h"
#include "content/MusicControls.h"
#include "content/SpeechControls.h"
#include "model/ProgramName.h"
#include "controls/ControlMacros.h"
#include "controls/Controls.h"
#include "triggers/SetupControls.h"
#include "triggers/SystemTextForm.h"
#include "triggers/TriggerControls.h"
#include <array>
#include <vector>

struct SplashForm {
    SplashForm();
    static constexpr int DisplayMs = 2000;
    LW_CONTROL(Label, lblCompany);
    LW_CONTROL(Label, lblProduct);
    LW_CONTROL(Label, lblVersionCaption);
    LW_CONTROL(Label, lblVersion);
};

struct AboutForm {
    AboutForm();
    LW_CONTROL(Control, frmAbout);
    LW_CONTROL(Label, lblTitle);
    LW_CONTROL(Label, lblVersion);
    LW_CONTROL(Label, lblDescription);
    LW_CONTROL(Label, Label1);
    LW_CONTROL(Label, Label2);
    LW_CONTROL(Button, cmdOK);
};

struct MainForm {
    MainForm();
    static const QString& programName();  // "ZEV300 Loadwise"

    LW_CONTROL(Control, frmMain);
    LW_CONTROL(TabStrip, Tabs);
    std::array<Frame, 5> FrameArea;  // FrameArea(1..5) are FrameArea[0..4]
    Frame& frameArea(int i) { return FrameArea.at(size_t(i - 1)); }
    int frontFrame = 1;              // the page frame in front
    LW_CONTROL(Label, sbStatusBar);

    LW_CONTROL(MenuItem, mnuFile);
    LW_CONTROL(MenuItem, mnuFileNew);
    LW_CONTROL(MenuItem, mnuFileOpen);
    LW_CONTROL(MenuItem, mnuFileImport);
    LW_CONTROL(MenuItem, mnuFileOpenFromCard);
    LW_CONTROL(MenuItem, mnuFileSave);
    LW_CONTROL(MenuItem, mnuFileSaveAs);
    LW_CONTROL(MenuItem, mnuFileSep);
    LW_CONTROL(MenuItem, mnuFileExit);
    LW_CONTROL(MenuItem, mnuHelp);
    LW_CONTROL(MenuItem, mnuHelpAbout);
    std::vector<MenuItem*> fileMenu() { return {&mnuFileNew, &mnuFileOpen, &mnuFileImport, &mnuFileOpenFromCard, &mnuFileSave, &mnuFileSaveAs, &mnuFileSep, &mnuFileExit}; }

    DefaultRole defaultRole;  // the window's default button

    SpeechControls speech;
    MusicControls music;
    TriggerControls trig;
    SetupControls setup;
    CreateCardControls create;
    SystemTextForm systemText;
    AboutForm about;
    SplashForm splash;
};
