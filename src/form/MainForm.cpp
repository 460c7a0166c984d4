#include "form/MainForm.h"

const QString& MainForm::programName() { return ::programName(); }

SplashForm::SplashForm() {
    lblCompany.setCaption(QStringLiteral("ZEV-300"));
    lblProduct.setCaption(QStringLiteral("Loadwise Tool"));
    lblVersionCaption.setCaption(QStringLiteral("Version"));
    lblVersion.setCaption(QStringLiteral("3.04"));
}

AboutForm::AboutForm() {
    frmAbout.setCaption(QStringLiteral("About Loadwise"));
    frmAbout.setVisible(false);  // shown by Help > About
    lblTitle.setCaption(QStringLiteral("ZEV-300 Loadwise Tool"));
    lblVersion.setCaption(QStringLiteral("ZEV-300 Loadwise Version 3.04"));
    lblDescription.setCaption(QStringLiteral(
        "This application allows you to select MP3 files to be copied to the ZEV-300 memory card.  "
        "You can also describe each file with info about the language, music type, and how the "
        "track should be presented by the ZEV-300."));
    Label1.setCaption(QStringLiteral("ZEV-300 Firmware Version"));
    cmdOK.setCaption(QStringLiteral("OK"));
}

MainForm::MainForm() {
    frmMain.setCaption(programName());
    Tabs.tabCaptions = {QStringLiteral("Speech Files"), QStringLiteral("Music Files"),
                        QStringLiteral("Triggers && Attributes"), QStringLiteral("Setup Items"),
                        QStringLiteral("Create Card")};
    const char* frames[5] = {"Speech", "Music", "Triggers", "Setup", "Create Card"};
    for (int i = 0; i < 5; ++i) {
        FrameArea[size_t(i)].setName(QStringLiteral("FrameArea(%1)").arg(i + 1));
        FrameArea[size_t(i)].setCaption(QString::fromLatin1(frames[i]));
    }
    sbStatusBar.setCaption(QStringLiteral("No tracks selected"));

    mnuFile.setCaption(QStringLiteral("&File"));
    mnuFileNew.setCaption(QStringLiteral("New"));
    mnuFileOpen.setCaption(QStringLiteral("Open..."));
    mnuFileImport.setCaption(QStringLiteral("Import..."));
    mnuFileOpenFromCard.setCaption(QStringLiteral("Open from Card..."));
    mnuFileSave.setCaption(QStringLiteral("Save"));
    mnuFileSaveAs.setCaption(QStringLiteral("S&ave As..."));
    mnuFileSep.setSeparator(true);
    mnuFileExit.setCaption(QStringLiteral("E&xit"));
    mnuHelp.setCaption(QStringLiteral("&Help"));
    mnuHelpAbout.setCaption(QStringLiteral("&About "));

    for (Button* b : {&speech.buttAddLang, &speech.buttAddSpTitle, &music.buttAddMuList, &music.buttAddMuTrack})
        b->setDefaultRole(&defaultRole);
}
