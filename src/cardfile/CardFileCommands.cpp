#include "cardfile/CardFileCommands.h"

#include "cardfile/CardFileWriter.h"
#include "content/Mp3Info.h"
#include "content/MusicContent.h"
#include "content/SpeechContent.h"
#include "controls/Controls.h"
#include "model/Project.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "triggers/TriggerPage.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {
const QString kLoseChanges = QStringLiteral("You will lose any unsaved changes!  Continue? ");
const QString kReallyExit = QStringLiteral("Changes will be lost unless the card file was saved.  Really exit?");
}

const QString& CardFileCommands::cardFileFilter() {
    static const QString filter = QStringLiteral("ZEV-300 Card files (*.crd3)|*.crd3");
    return filter;
}

CardFileCommands::CardFileCommands(CardFileParts parts, CardFileHooks hooks)
    : project_(parts.project), menu_(parts.menu), frontFrame_(parts.frontFrame), dialogs_(parts.dialogs), fs_(parts.fs),
      music_(parts.music), speech_(parts.speech), mp3_(parts.mp3), triggers_(parts.triggers), hooks_(std::move(hooks)),
      target_(parts.project, parts.music, parts.setup, parts.jogMode, parts.triggers, parts.systemText),
      records_(project_, target_) {
    menu_.newFile.onClick = [this] { mnuFileNew_Click(); };
    menu_.open.onClick = [this] { mnuFileOpen_Click(); };
    menu_.save.onClick = [this] { mnuFileSave_Click(); };
    menu_.saveAs.onClick = [this] { mnuFileSaveAs_Click(); };
    menu_.exit.onClick = [this] { mnuFileExit_Click(); };
}

std::optional<QString> CardFileCommands::dlgCrdFile(FileDialogRequest request) {
    request.fileName = fileName_;
    if (fileName_.isEmpty() && !proposedName_.isEmpty()) {
        request.fileName = proposedName_;
        request.initialDir = QFileInfo(proposedName_).absolutePath();
    }
    auto chosen = dialogs_.fileDialog(request);
    if (chosen) fileName_ = *chosen;
    return chosen;
}

// ---- New, Exit, closing ---------------------------------------------------------------

void CardFileCommands::mnuFileNew_Click() {
    if (dialogs_.messageBox(loseChangesQuestion()) != MsgAnswer::Yes) return;
    // The new project is no file yet: Save asks for a name rather than write it over the
    // file of the project before.
    fileName_.clear();
    clearProject();
    hooks_.formLoad();
    mp3_.refreshCardTotals();
}

void CardFileCommands::clearProject() {
    project_.clear();
    speech_.clearShownFile();
    music_.clearShownTrack();
    // Rebuilt from the languages when the Setup page is entered.
    project_.lstDefaultLangs.clear();
}

void CardFileCommands::mnuFileExit_Click() {
    if (!mayExit()) return;
    hooks_.quit();
}

bool CardFileCommands::Form_QueryUnload() { return mayExit(); }

bool CardFileCommands::mayExit() {
    if (!project_.changed) return true;
    MessageRequest q;
    q.text = kReallyExit;
    q.icon = MsgIcon::Exclamation;
    q.buttons = MsgButtons::YesNo;
    q.yesText = QStringLiteral("Exit without saving");
    q.noText = QStringLiteral("Cancel");
    q.saveText = QStringLiteral("Save");
    // Ending the program is never the default answer.
    q.defaultButton = MsgAnswer::No;
    switch (dialogs_.messageBox(q)) {
    case MsgAnswer::Yes: return true;
    case MsgAnswer::Save: return save();  // a failed or cancelled save keeps the program
    case MsgAnswer::Ok:
    case MsgAnswer::No: break;
    }
    return false;
}

// ---- Save, Save As --------------------------------------------------------------------

CardFileCommands::Result CardFileCommands::writePath(const QString& path) {
    return cardfile::writeCardFile(fs_, path, project_, hooks_.cardSettings());
}

CardFileCommands::Result CardFileCommands::savePath(const QString& path) {
    const Result r = writePath(path);
    if (r.ok) project_.changed = false;
    return r;
}

QString CardFileCommands::unsavedListsMessage() const { return cardfile::unsavedListsMessage(project_); }

bool CardFileCommands::saveWithMessage(const QString& path) {
    // Said before the file is written, which it still is.
    if (const QString lost = unsavedListsMessage(); !lost.isEmpty()) dialogs_.message(lost, MsgIcon::Exclamation);
    const Result r = savePath(path);
    if (!r.ok) dialogs_.message(r.why, MsgIcon::Exclamation);
    else if (onCardFileUsed) onCardFileUsed(path);
    return r.ok;
}

bool CardFileCommands::saveAs() {
    FileDialogRequest r;
    r.save = true;
    r.filter = cardFileFilter();
    r.filterIndex = 1;
    r.initialDir = project_.startDir;
    r.folderKind = QStringLiteral("cardFile");
    r.defaultExt = QStringLiteral("crd3");
    r.overwritePrompt = true;
    r.pathMustExist = true;
    r.hideReadOnly = true;
    const auto path = dlgCrdFile(r);
    if (!path) return false;
    if (!saveWithMessage(*path)) return false;
    saveNeedsDialog_ = false;
    return true;
}

void CardFileCommands::mnuFileSaveAs_Click() { saveAs(); }

bool CardFileCommands::save() {
    // A file that was not read whole is never replaced without the dialog's question.
    if (fileName_.isEmpty() || saveNeedsDialog_) return saveAs();
    return saveWithMessage(fileName_);
}

void CardFileCommands::mnuFileSave_Click() { save(); }

// ---- Open -----------------------------------------------------------------------------

void CardFileCommands::mnuFileOpen_Click() {
    if (!mayDiscardChanges()) return;
    FileDialogRequest r;
    r.save = false;
    r.filter = cardFileFilter();
    r.filterIndex = 1;
    r.initialDir = project_.startDir;
    r.folderKind = QStringLiteral("cardFile");
    r.overwritePrompt = true;
    r.pathMustExist = true;
    r.hideReadOnly = true;
    const QString before = fileName_;
    const auto path = dlgCrdFile(r);
    if (!path) return;
    openAndReport(*path, before);
}

// ---- Open on a path given from outside (command line, a file manager, a drop, a recent
// file): what Open does once its dialog has answered.

bool CardFileCommands::mayDiscardChanges(const QString& incoming) {
    // Unsaved work is kept unless the operator lets it go.
    if (!project_.changed) return true;
    MessageRequest q = loseChangesQuestion();
    if (!incoming.isEmpty()) q.detail = QStringLiteral("The file to open: ") + QDir::toNativeSeparators(incoming);
    return dialogs_.messageBox(q) == MsgAnswer::Yes;
}

MessageRequest CardFileCommands::loseChangesQuestion() {
    MessageRequest q;
    q.text = kLoseChanges;
    q.icon = MsgIcon::Exclamation;
    q.buttons = MsgButtons::YesNo;
    q.yesText = QStringLiteral("Discard changes");
    q.noText = QStringLiteral("Cancel");
    q.defaultButton = MsgAnswer::No;
    return q;
}

void CardFileCommands::mnuFileOpen_Path(const QString& path) {
    if (!mayDiscardChanges(path)) return;
    const QString before = fileName_;
    fileName_ = path;
    openAndReport(path, before);
}

void CardFileCommands::openAndReport(const QString& path, const QString& before) {
    const Result res = openPath(path);
    if (!res.ok) {
        // Nothing was loaded: Save keeps the name of the project that is still there.
        fileName_ = before;
        dialogs_.message(res.why, MsgIcon::Exclamation);
    } else if (res.damaged) {
        dialogs_.message(res.why + QStringLiteral("  Save will ask for a file name, so that this file is not "
                                                  "replaced by the part that was read."),
                         MsgIcon::Exclamation);
    }
    if (res.ok && onCardFileUsed) onCardFileUsed(path);
}

CardFileCommands::Result CardFileCommands::openPath(const QString& path) {
    const Result result = records_.open(
        fs_, path,
        [this] {
            // The lists added while reading would each show a track and recount every file.
            mp3_.beginBatch();
            clearProject();
        },
        [this] { refreshAfterReading(); });
    if (result.ok) saveNeedsDialog_ = result.damaged;
    return result;
}

void CardFileCommands::finishOpen() {
    refreshAfterReading();
    // Read from elsewhere than a card file of this program: not saved as one yet.
    project_.changed = true;
}

void CardFileCommands::refreshAfterReading() {
    mp3_.endBatch();  // the track shown and the totals, once
    triggers_.refreshJogMode();
    if (frontFrame_ == 3) triggers_.showOpenedProject();
    if (frontFrame_ == 4) hooks_.rebuildDefaultLangs();
    if (frontFrame_ == 5) hooks_.refreshCardChecks();
}
