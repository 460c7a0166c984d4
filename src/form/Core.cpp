#include "form/Core.h"

#include "cardcreate/CardChecks.h"
#include "cardcreate/CardCreator.h"
#include "cardcreate/FirmwareUpdate.h"
#include "cardfile/CardFileCommands.h"
#include "cardimage/CardImageBuilder.h"
#include "cardfile/OldCardImport.h"
#include "content/FolderImport.h"
#include "content/PlaylistImport.h"
#include "content/DropHandlers.h"
#include "content/Mp3Info.h"
#include "content/MusicContent.h"
#include "content/SpeechContent.h"
#include "form/DesktopActions.h"
#include "form/StartUp.h"
#include "triggers/SetupPage.h"
#include "triggers/SystemTextDialog.h"
#include "triggers/TriggerPage.h"

Core::Core(Platform platform) : pf(platform) {
    startUp = std::make_unique<StartUp>(*this);
    speech = std::make_unique<SpeechContent>(*this);
    music = std::make_unique<MusicContent>(*this);
    mp3 = std::make_unique<Mp3Info>(*this);
    triggers = std::make_unique<TriggerPage>(p, f.trig, pf.dialogs);
    setup = std::make_unique<SetupPage>(p, f.setup, pf.dialogs, pf.tags, [this] { mp3->refreshCardTotals(); },
                                        [this] { return mp3->inBatch(); });
    systemText = std::make_unique<SystemTextDialog>(*this);
    cardFile = std::make_unique<CardFileCommands>(
        CardFileParts{p, {f.mnuFileNew, f.mnuFileOpen, f.mnuFileSave, f.mnuFileSaveAs, f.mnuFileExit}, f.setup,
                      f.trig.chkJogMode, f.systemText, f.frontFrame, pf.dialogs, pf.fs, *music, *speech, *mp3, *triggers},
        CardFileHooks{[this] { startUp->Form_Load(); }, [this] { startUp->rebuildDefaultLangs(); },
                      [this] { checks->refreshCardChecks(); }, [this] { quit(); }, [this] { return cardSettings(); }});
    checks = std::make_unique<CardChecks>(*this);
    creator = std::make_unique<CardCreator>(*this);
    firmware = std::make_unique<FirmwareUpdate>(*this);
    const MusicImportParts importParts{p, f.music, *music, pf.dialogs, pf.fs, pf.tags, *mp3};
    playlistImport = std::make_unique<PlaylistImport>(importParts);
    folderImport = std::make_unique<FolderImport>(importParts);
    oldCardImport = std::make_unique<OldCardImport>(
        OldCardImportParts{p, f.mnuFileImport, *cardFile, *mp3, pf.dialogs, pf.fs});
    desktop = std::make_unique<DesktopActions>(*this);
    drops = std::make_unique<DropHandlers>(*this);
}

Core::~Core() = default;

CardSettings Core::cardSettings() const {
    const SetupControls& s = f.setup;
    CardSettings out;
    out.cardTitle1 = s.txtCardTitle1.text();
    out.cardTitle2 = s.txtCardTitle2.text();
    out.chimeAlways = s.buttChimeAlways.selected();
    out.chimeOnce = s.buttChimeOnce.selected();
    out.playExtChime = s.buttPlayExtChime.selected();
    out.playIntChime = s.buttPlayIntChime.selected();
    out.disableChime = s.buttDisableChime.selected();
    out.chimeFile = s.txtChimeFileName.text();
    out.jogMode = f.trig.chkJogMode.checked();
    static_assert(SystemTextForm::TextCount == CardSettings::DisplayTextCount, "one box for each display text");
    const bool loaded = systemText->loaded();
    for (int i = 0; i < CardSettings::DisplayTextCount; ++i)
        out.displayTexts[size_t(i)] =
            loaded ? f.systemText.txtSystemText[size_t(i)].text() : f.systemText.lblSystemText[size_t(i)].caption();
    return out;
}

CardImageBuilder Core::imageBuilder() { return CardImageBuilder(p, ImageBuildOutputs::of(p), cardSettings(), pf.fs); }
