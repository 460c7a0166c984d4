#include "cardfile/CardFileCommands.h"
#include "model/RecordKinds.h"

#include "cardfile/CardFileReader.h"
#include "cardfile/CardFileWriter.h"
#include "content/Mp3Info.h"
#include "content/MusicContent.h"
#include "content/SpeechContent.h"
#include "controls/Controls.h"
#include "model/Project.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "triggers/TriggerPage.h"

#include <QFileInfo>

#include <QSet>
#include <utility>

using namespace records;

namespace {
const QString kLoseChanges = QStringLiteral("You will lose any unsaved changes!  Continue? ");
const QString kReallyExit = QStringLiteral("Changes will be lost unless the card file was saved.  Really exit?");

// 268435456 as 268,435,456.
QString groupedDigits(int64_t n) {
    QString digits = QString::number(n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, u',');
    return digits;
}
}

const QString& CardFileCommands::cardFileFilter() {
    static const QString filter = QStringLiteral("ZEV-300 Card files (*.crd3)|*.crd3");
    return filter;
}

CardFileCommands::CardFileCommands(CardFileParts parts, CardFileHooks hooks)
    : project_(parts.project), menu_(parts.menu), setup_(parts.setup), jogMode_(parts.jogMode),
      systemText_(parts.systemText), frontFrame_(parts.frontFrame), dialogs_(parts.dialogs), fs_(parts.fs),
      music_(parts.music), speech_(parts.speech), mp3_(parts.mp3), triggers_(parts.triggers), hooks_(std::move(hooks)) {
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
    if (dialogs_.message(kLoseChanges, MsgIcon::Exclamation, MsgButtons::YesNo, {}, MsgAnswer::No) != MsgAnswer::Yes)
        return;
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
    if (project_.changed &&
        dialogs_.message(kReallyExit, MsgIcon::Exclamation, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    hooks_.quit();
}

bool CardFileCommands::Form_QueryUnload() {
    if (!project_.changed) return true;
    return dialogs_.message(kReallyExit, MsgIcon::Exclamation, MsgButtons::YesNo) == MsgAnswer::Yes;
}

// ---- Save, Save As --------------------------------------------------------------------

CardFileCommands::Result CardFileCommands::writePath(const QString& path) {
    const auto bytes = cardfile::encodeRecords(cardfile::recordSequence(project_, hooks_.cardSettings()));
    if (!bytes)
        return Result::failure(QStringLiteral("The card file %1 was not saved: %2.").arg(path, bytes.why));
    // A file Open would refuse is no save: the operator's work stays unsaved and the old file whole.
    if (bytes->size() > kMaxCardFileBytes)
        return Result::failure(
            QStringLiteral("The card file %1 was not saved: it would be %2 bytes long, and Open reads card files of at "
                           "most %3 bytes (%4 MB).  Remove music tracks, music lists or speech titles to make it smaller.")
                .arg(path, groupedDigits(bytes->size()), groupedDigits(kMaxCardFileBytes),
                     QString::number(kMaxCardFileBytes / (1024 * 1024))));
    if (const FsStatus s = fs_.writeFileAtomic(path, *bytes); !s)
        return Result::failure(QStringLiteral("The card file %1 could not be saved: %2.").arg(path, s.error));
    return {};
}

CardFileCommands::Result CardFileCommands::savePath(const QString& path) {
    const Result r = writePath(path);
    if (r.ok) project_.changed = false;
    return r;
}

QString CardFileCommands::unsavedListsMessage() const {
    const QStringList lists = cardfile::listsWithoutItems(project_);
    if (lists.isEmpty()) return {};
    QStringList names;
    for (const QString& l : lists) names << QStringLiteral("\"%1\"").arg(l);
    if (lists.size() == 1)
        return QStringLiteral("The music list %1 has no track with an MP3 file, so the card file has no place for it: "
                              "it will be missing when the file is opened again.  Add a track with an MP3 file to keep it.")
            .arg(names.first());
    return QStringLiteral("These music lists have no track with an MP3 file, so the card file has no place for them: "
                          "they will be missing when the file is opened again.  Add a track with an MP3 file to each "
                          "list to keep it.\r\n\r\n") +
           names.join(QStringLiteral("\r\n"));
}

bool CardFileCommands::saveWithMessage(const QString& path) {
    // Said before the file is written, which it still is.
    if (const QString lost = unsavedListsMessage(); !lost.isEmpty()) dialogs_.message(lost, MsgIcon::Exclamation);
    const Result r = savePath(path);
    if (!r.ok) dialogs_.message(r.why, MsgIcon::Exclamation);
    else if (onCardFileUsed) onCardFileUsed(path);
    return r.ok;
}

void CardFileCommands::mnuFileSaveAs_Click() {
    FileDialogRequest r;
    r.save = true;
    r.filter = cardFileFilter();
    r.filterIndex = 1;
    r.initialDir = project_.appDir;
    r.defaultExt = QStringLiteral("crd3");
    r.overwritePrompt = true;
    r.pathMustExist = true;
    r.hideReadOnly = true;
    const auto path = dlgCrdFile(r);
    if (!path) return;
    if (saveWithMessage(*path)) saveNeedsDialog_ = false;
}

void CardFileCommands::mnuFileSave_Click() {
    // A file that was not read whole is never replaced without the dialog's question.
    if (fileName_.isEmpty() || saveNeedsDialog_) {
        mnuFileSaveAs_Click();
        return;
    }
    saveWithMessage(fileName_);
}

// ---- Open -----------------------------------------------------------------------------

void CardFileCommands::mnuFileOpen_Click() {
    if (!mayDiscardChanges()) return;
    FileDialogRequest r;
    r.save = false;
    r.filter = cardFileFilter();
    r.filterIndex = 1;
    r.initialDir = project_.appDir;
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

bool CardFileCommands::mayDiscardChanges() {
    // Unsaved work is kept unless the operator lets it go.
    return !project_.changed ||
           dialogs_.message(kLoseChanges, MsgIcon::Exclamation, MsgButtons::YesNo, {}, MsgAnswer::No) == MsgAnswer::Yes;
}

void CardFileCommands::mnuFileOpen_Path(const QString& path) {
    if (!mayDiscardChanges()) return;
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

QString CardFileCommands::notOpenedMessage(const QString& path, const QString& why) {
    return QStringLiteral("The card file %1 could not be opened: %2.").arg(path, why);
}

QString CardFileCommands::notACardFileMessage(const QString& path) {
    return QStringLiteral("The file %1 is not a ZEV-300 card file.  Nothing was loaded.").arg(path);
}

CardFileCommands::Result CardFileCommands::openPath(const QString& path) {
    QByteArray bytes;
    if (const FsStatus s = fs_.readFile(path, bytes, kMaxCardFileBytes); !s)
        return Result::failure(notOpenedMessage(path, s.error));
    // The project is cleared only once the file shows itself a card file.
    CardFileReader reader(bytes);
    CardRecord first;
    if (reader.next(first) != CardFileReader::Status::Record)
        return Result::failure(notACardFileMessage(path));

    // The lists added while reading would each show a track and recount every file.
    mp3_.beginBatch();
    clearProject();
    const Result result = loadRecords(path, reader, first);
    postLoadCheck();
    const bool markedWhileReading = project_.changed;
    refreshAfterReading();
    // A file read whole is the project as saved; a file read in part leaves the mark as
    // reading left it (Save then asks for a name anyway).
    project_.changed = result.damaged && markedWhileReading;
    saveNeedsDialog_ = result.damaged;
    return result;
}

CardFileCommands::Result CardFileCommands::loadRecords(const QString& path, CardFileReader& reader, const CardRecord& first) {
    resetReadState();
    Result result;
    project_.ioRecord = first;
    for (;;) {
        QString why;
        if (const Outcome read = dispatchRecord(project_.ioRecord); !read) {
            why = read.why;
        } else {
            const CardFileReader::Status s = reader.next(project_.ioRecord);
            if (s == CardFileReader::Status::Record) continue;
            if (s == CardFileReader::Status::End) break;
            why = reader.problem();
        }
        result.damaged = true;
        result.why = QStringLiteral("The card file %1 is damaged (%2, at byte %3) and was read only in part.")
                           .arg(path, why, QString::number(reader.recordOffset()));
        break;
    }
    return result;
}

void CardFileCommands::resetReadState() {
    musicSeen_ = false;
    lastMusicGroup_ = CardValue();
    addedList_.clear();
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

void CardFileCommands::postLoadCheck() {
    Project& p = project_;
    // Only speech and music items are targets: the filler slot 0 and the slots of removed
    // items are not, whatever their name and group.
    using Pair = std::pair<QString, QString>;
    QSet<QString> speechTitles, itemNames, musicLists;
    QSet<Pair> tracks, itemPairs;
    for (const CardRecord& m : p.mediaItems) {
        if (!isItem(m)) continue;
        const QString name = m.name.toText(), group = m.group.toText();
        itemNames.insert(name);
        itemPairs.insert({name, group});
        if (isSpeech(m)) {
            speechTitles.insert(name);
        } else {
            tracks.insert({name, group});
            musicLists.insert(group);
        }
    }
    // Assignments to the pseudo-entries of the trigger page have no item of their own.
    auto pseudoValid = [&](const CardRecord& r) {
        if (r.group == kContinuousMix) return true;
        return r.name == kPlayFullList && musicLists.contains(r.group.toText());
    };
    auto nameAndGroup = [&](const CardRecord& r) {
        return pseudoValid(r) || itemPairs.contains({r.name.toText(), r.group.toText()});
    };
    auto nameOnly = [&](const CardRecord& r) { return itemNames.contains(r.name.toText()); };

    // Triggers.
    for (CardRecord& t : p.triggers) {
        bool valid = false;
        if (t.value == kSpeech) valid = speechTitles.contains(t.name.toText());
        else if (t.value == kMusic) valid = pseudoValid(t) || tracks.contains({t.name.toText(), t.group.toText()});
        if (!valid) t.value = CardValue(kEmpty);
    }
    // GPS triggers. The filler slot, whose kind is empty after a Clear, is no trigger
    // and stays as it is (the next save writes it as one more filler record).
    for (CardRecord& g : p.gpsTriggers) {
        if (g.kind.toText().isEmpty()) continue;
        const bool valid = g.group == kSpeechGroup ? nameOnly(g) : nameAndGroup(g);
        if (!valid) g.kind = CardValue(kEmpty);
    }
    // Power-up.
    if (p.powerUp.kind != kEmpty) {
        const bool valid = p.powerUp.kind == kSpeech ? nameOnly(p.powerUp) : nameAndGroup(p.powerUp);
        if (!valid) p.powerUp.kind = CardValue(kEmpty);
    }
}
