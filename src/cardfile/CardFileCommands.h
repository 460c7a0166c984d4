#pragma once
// New, Open, Save, Save As, Exit and closing the main window, on the window's controls.
#include "cardfile/CardFileRecords.h"
#include "cardfile/FormRecordTarget.h"
#include "model/CardRecord.h"
#include "model/CardSettings.h"
#include "platform/Outcome.h"
#include <QString>
#include <functional>
#include <optional>
#include <utility>
class CheckBox;
class Dialogs;
class FileSystem;
class MenuItem;
class Mp3Info;
class MusicContent;
class Project;
class SpeechContent;
class TriggerPage;
struct FileDialogRequest;
struct MessageRequest;
struct SetupControls;
struct SystemTextForm;

// The menu items of the card file commands.
struct CardFileMenu {
    MenuItem& newFile;
    MenuItem& open;
    MenuItem& save;
    MenuItem& saveAs;
    MenuItem& exit;
};

// What the card file commands work on: the project, the controls Open fills and the
// refreshes it runs, the platform services.
struct CardFileParts {
    Project& project;
    CardFileMenu menu;
    SetupControls& setup;          // the card titles and chime options a file holds
    CheckBox& jogMode;             // the Triggers page's jog mode
    SystemTextForm& systemText;    // the display-text dialog's boxes
    const int& frontFrame;         // the page frame in front
    Dialogs& dialogs;
    FileSystem& fs;
    MusicContent& music;
    SpeechContent& speech;
    Mp3Info& mp3;
    TriggerPage& triggers;
};

// What the card file commands run of the window around them.
struct CardFileHooks {
    std::function<void()> formLoad;             // the start-up's Form_Load (New)
    std::function<void()> rebuildDefaultLangs;  // the Setup page's default-language list
    std::function<void()> refreshCardChecks;    // the Create Card page's checks
    std::function<void()> quit;                 // ends the program
    std::function<CardSettings()> cardSettings; // the settings as the controls hold them now
};

// New, Open, Save, Save As, Exit, and closing the main window.
class CardFileCommands {
public:
    CardFileCommands(CardFileParts parts, CardFileHooks hooks);

    using Result = CardFileResult;

    // Open without the dialog and without questions: clear, read, post-load check, refresh.
    // A file that cannot be opened, or whose first record cannot be read (it is no card
    // file), loads nothing and leaves the project as it was (ok false).
    Result openPath(const QString& path);
    // Write the project to path (what Save As does after its dialog); sets changed := false.
    // On failure nothing is written and the file that was there stays whole.
    Result savePath(const QString& path);
    // Write the project to path as savePath does, but leave changed as it is: a copy of the
    // project (the card file on a card) is no save of the operator's file.
    Result writePath(const QString& path);
    // What Save and Save As say before they write when music lists will not be in the file
    // (lists without a track that has an MP3 file); empty when every list is stored.
    QString unsavedListsMessage() const;

    // Clear the project (New, Open, import) and what the pages show of it: file boxes,
    // size and tag labels, the default-language list. changed stays as it was.
    void clearProject();
    // Save asks for a name (Save As) until a Save As or an Open that read a whole file:
    // the name known to Save belongs to a file that was not read whole.
    void requireSaveAs() { saveNeedsDialog_ = true; }
    bool saveNeedsDialog() const { return saveNeedsDialog_; }

    // Open on a path given from outside (the command line, a file manager, a drop, a recent
    // file): the unsaved-changes question, then what Open does after its dialog; Save then
    // writes to path.
    void mnuFileOpen_Path(const QString& path);
    // The question before unsaved work is let go; true when there is none or the operator
    // lets it go. incoming: the file that would be opened instead, named in the question.
    bool mayDiscardChanges(const QString& incoming = {});
    // Told every card file the operator opened or saved (Open, Save, Save As, a path given
    // from outside), for the window's recent files.
    std::function<void(const QString& path)> onCardFileUsed;

    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFileExit_Click();
    // The operator closes the main window: true when it may close.
    bool Form_QueryUnload();
    // Save and Save As; true when the project was written.
    bool save();
    bool saveAs();

    // The common file dialog of the card file commands (dlgCrdFile): it proposes and
    // remembers the name last chosen, which Save uses.
    std::optional<QString> dlgCrdFile(FileDialogRequest request);
    const QString& fileName() const { return fileName_; }
    void setFileName(const QString& name) { fileName_ = name; }
    // While no name is known, the dialog proposes this one (a full path) in its folder.
    void setProposedName(const QString& path) { proposedName_ = path; }
    const QString& proposedName() const { return proposedName_; }

    // One record read from a card file, acted on by its kind.
    // A failure when the record is an error that ends reading (a bad trigger or text index).
    Outcome dispatchRecord(const CardRecord& r) { return records_.dispatchRecord(r); }
    // Forgets the music records of the file read before; run before reading a new file.
    void resetReadState() { records_.resetReadState(); }
    // After an older model's card file was read, begun with Mp3Info::beginBatch: what Open
    // refreshes once it has read a file, and the project counts as unsaved (it is no card
    // file of this program until it is saved as one).
    void finishOpen();

    static const QString& cardFileFilter();  // "ZEV-300 Card files (*.crd3)|*.crd3"

private:
    // Opens the file chosen, with its messages; before is the name Save knew until then.
    void openAndReport(const QString& path, const QString& before);
    // The shown track and the totals once, jog mode, and the page in front.
    void refreshAfterReading();
    bool saveWithMessage(const QString& path);
    // The question of Exit and of closing the window when there are unsaved changes: exit
    // without saving, cancel, or save (Save, or Save As when no name is known) and exit
    // when the project was written. True when the program may end.
    bool mayExit();
    // "You will lose any unsaved changes!" with its Discard changes and Cancel buttons.
    static MessageRequest loseChangesQuestion();
    Project& project_;
    CardFileMenu menu_;
    const int& frontFrame_;
    Dialogs& dialogs_;
    FileSystem& fs_;
    MusicContent& music_;
    SpeechContent& speech_;
    Mp3Info& mp3_;
    TriggerPage& triggers_;
    CardFileHooks hooks_;
    QString fileName_;
    QString proposedName_;
    bool saveNeedsDialog_ = false;
    FormRecordTarget target_;
    CardFileRecords records_;
};
