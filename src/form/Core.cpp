#include "form/Core.h"

#include "cardcreate/CardChecks.h"
#include "cardcreate/CardCreator.h"
#include "cardcreate/FirmwareUpdate.h"
#include "cardcreate/CardRecovery.h"
#include "cardcreate/CardVerifier.h"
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
#include "triggers/GpxCommands.h"
#include "triggers/SetupPage.h"
#include "triggers/SystemTextDialog.h"
#include "triggers/TriggerPage.h"

Core::Core(Platform platform) : pf(platform) {
    mp3 = std::make_unique<Mp3Info>(
        p, f.music, Mp3InfoLabels{f.sbStatusBar, f.create.lblCardPlayTime, f.speech.txtSpeechFile, f.speech.lblSpPlayTime},
        pf.dialogs, pf.fs, pf.tags, pf.watcher, pf.playTimes);
    speech = std::make_unique<SpeechContent>(p, f.speech, pf.dialogs, pf.fs, pf.tags, *mp3);
    music = std::make_unique<MusicContent>(p, f.music, pf.dialogs, pf.tags, *mp3);
    triggers = std::make_unique<TriggerPage>(p, f.trig, pf.dialogs);
    gpx = std::make_unique<GpxCommands>(GpxCommandsParts{p, f.trig, triggers->gps(), pf.dialogs, pf.fs});
    setup = std::make_unique<SetupPage>(p, f.setup, pf.dialogs, pf.tags, [this] { mp3->refreshCardTotals(); },
                                        [this] { return mp3->inBatch(); });
    systemText = std::make_unique<SystemTextDialog>(p, f.systemText, f.setup, pf.dialogs);
    cardFile = std::make_unique<CardFileCommands>(
        CardFileParts{p, {f.mnuFileNew, f.mnuFileOpen, f.mnuFileSave, f.mnuFileSaveAs, f.mnuFileExit}, f.setup,
                      f.trig.chkJogMode, f.systemText, f.frontFrame, pf.dialogs, pf.fs, *music, *speech, *mp3, *triggers},
        CardFileHooks{[this] { startUp->Form_Load(); }, [this] { startUp->rebuildDefaultLangs(); },
                      [this] { checks->refreshCardChecks(); }, [this] { quit(); }, [this] { return cardSettings(); }});
    checks = std::make_unique<CardChecks>(CardChecksParts{p, f.create, f.setup, f.systemText, *systemText, pf.dialogs,
                                                          pf.fs, pf.programDir, {[this] { mp3->refreshCardTotals(); }}});
    creator = std::make_unique<CardCreator>(CardCreatorParts{p, f.create, f.setup, pf.dialogs, pf.fs, *checks, *cardFile,
                                                             {[this] { return imageBuilder(); }}});
    firmware = std::make_unique<FirmwareUpdate>(p, f.create, pf.dialogs, pf.fs, *checks);
    verifier = std::make_unique<CardVerifier>(CardVerifierParts{p, f.create, pf.dialogs, pf.fs, *checks});
    recovery = std::make_unique<CardRecovery>(CardRecoveryParts{p, f.mnuFileOpenFromCard, *cardFile, *mp3, pf.dialogs, pf.fs, *checks});
    const MusicImportParts importParts{p, f.music, *music, pf.dialogs, pf.fs, pf.tags, *mp3};
    playlistImport = std::make_unique<PlaylistImport>(importParts);
    folderImport = std::make_unique<FolderImport>(importParts);
    oldCardImport = std::make_unique<OldCardImport>(
        OldCardImportParts{p, f.mnuFileImport, *cardFile, *mp3, pf.dialogs, pf.fs});
    startUp = std::make_unique<StartUp>(StartUpParts{p, f, pf.dialogs, pf.fs, pf.instance, pf.programDir, *triggers, *systemText},
                                        StartUpHooks{[this] { checks->refreshCardChecks(); }, [this] { quit(); }});
    desktop = std::make_unique<DesktopActions>(DesktopActionsParts{p, f.speech, f.music, pf.dialogs, *cardFile, *oldCardImport});
    drops = std::make_unique<DropHandlers>(DropHandlersParts{p, f.speech, pf.dialogs, pf.tags, *music, *speech, *mp3},
                                           DropHandlersHooks{[this](std::function<void()> action) {
                                               desktop->whenIdle(std::move(action));
                                           }});
}

Core::~Core() = default;

void Core::settlePlayTimes() { mp3->settlePlayTimes(); }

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
