#pragma once
// The program's core: the one card project, the headless main window, the platform
// services, and the handlers of every page, wired to their controls.
#include "model/CardSettings.h"
#include "form/MainForm.h"
#include "model/Project.h"
#include <functional>
#include <memory>

class Dialogs;
class FileSystem;
class TagReader;
class SingleInstance;

class StartUp;
class SpeechContent;
class MusicContent;
class Mp3Info;
class FolderWatcher;
class TriggerPage;
class GpxCommands;
class SetupPage;
class SystemTextDialog;
class CardFileCommands;
class CardChecks;
class CardCreator;
class FirmwareUpdate;
class CardVerifier;
class CardRecovery;
class PlaylistImport;
class FolderImport;
class OldCardImport;
class DesktopActions;
class DropHandlers;
class CardImageBuilder;

struct Platform {
    Dialogs& dialogs;
    FileSystem& fs;
    TagReader& tags;
    SingleInstance* instance = nullptr;  // null: no single-instance check
    QString programDir;                  // the executable's folder
    FolderWatcher* watcher = nullptr;    // null: the card totals ask every file each time
    // A tag reader of its own for the playing times, read on a thread of their own (never
    // the one above); null: no playing times are read or shown (commands that show none).
    TagReader* playTimes = nullptr;
};

class Core {
public:
    explicit Core(Platform platform);
    ~Core();

    Platform pf;
    Project p;
    MainForm f;

    std::unique_ptr<StartUp> startUp;
    std::unique_ptr<SpeechContent> speech;
    std::unique_ptr<MusicContent> music;
    std::unique_ptr<Mp3Info> mp3;
    std::unique_ptr<TriggerPage> triggers;
    std::unique_ptr<GpxCommands> gpx;
    std::unique_ptr<SetupPage> setup;
    std::unique_ptr<SystemTextDialog> systemText;
    std::unique_ptr<CardFileCommands> cardFile;
    std::unique_ptr<CardChecks> checks;
    std::unique_ptr<CardCreator> creator;
    std::unique_ptr<FirmwareUpdate> firmware;
    std::unique_ptr<CardVerifier> verifier;
    std::unique_ptr<CardRecovery> recovery;
    std::unique_ptr<PlaylistImport> playlistImport;
    std::unique_ptr<FolderImport> folderImport;
    std::unique_ptr<OldCardImport> oldCardImport;
    // Files from the desktop: command line, later copies, recent files, drops.
    std::unique_ptr<DesktopActions> desktop;
    std::unique_ptr<DropHandlers> drops;

    // Set by the front end: ends the program (closes every window).
    std::function<void()> endProgram;
    bool ended = false;
    void quit() { ended = true; if (endProgram) endProgram(); }
    // Waits until the playing times being read in the background are read, and shows them.
    void settlePlayTimes();

    // The settings the card file and the card image take from the controls, as they are
    // now. Until the display-text dialog is loaded its boxes stand for the original texts,
    // which its loading puts into them.
    CardSettings cardSettings() const;
    // The image builder of the project, with the settings as the controls hold them now.
    CardImageBuilder imageBuilder();

    Dialogs& dialogs() { return pf.dialogs; }
    FileSystem& fs() { return pf.fs; }
};
