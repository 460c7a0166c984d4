#include "cardfile/CardFileCommands.h"
#include "model/RecordKinds.h"

#include "cardcreate/CardChecks.h"
#include "cardfile/CardFileReader.h"
#include "cardfile/CardFileWriter.h"
#include "content/Mp3Info.h"
#include "content/MusicContent.h"
#include "form/Core.h"
#include "form/StartUp.h"
#include "platform/Dialogs.h"
#include "triggers/TriggerPage.h"

#include <QFileInfo>
#include "content/SpeechContent.h"
#include "platform/FileSystem.h"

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

CardFileCommands::CardFileCommands(Core& core) : core_(core) {
    core_.f.mnuFileNew.onClick = [this] { mnuFileNew_Click(); };
    core_.f.mnuFileOpen.onClick = [this] { mnuFileOpen_Click(); };
    core_.f.mnuFileSave.onClick = [this] { mnuFileSave_Click(); };
    core_.f.mnuFileSaveAs.onClick = [this] { mnuFileSaveAs_Click(); };
    core_.f.mnuFileExit.onClick = [this] { mnuFileExit_Click(); };
}

std::optional<QString> CardFileCommands::dlgCrdFile(FileDialogRequest request) {
    request.fileName = fileName_;
    if (fileName_.isEmpty() && !proposedName_.isEmpty()) {
        request.fileName = proposedName_;
        request.initialDir = QFileInfo(proposedName_).absolutePath();
    }
    auto chosen = core_.dialogs().fileDialog(request);
    if (chosen) fileName_ = *chosen;
    return chosen;
}

// ---- New, Exit, closing ---------------------------------------------------------------

void CardFileCommands::mnuFileNew_Click() {
    if (core_.dialogs().message(kLoseChanges, MsgIcon::Exclamation, MsgButtons::YesNo, {}, MsgAnswer::No) != MsgAnswer::Yes)
        return;
    clearProject();
    core_.startUp->Form_Load();
    core_.mp3->refreshCardTotals();
}

void CardFileCommands::clearProject() {
    core_.p.clear();
    core_.speech->clearShownFile();
    core_.music->clearShownTrack();
    // Rebuilt from the languages when the Setup page is entered.
    core_.p.lstDefaultLangs.clear();
}

void CardFileCommands::mnuFileExit_Click() {
    if (core_.p.changed &&
        core_.dialogs().message(kReallyExit, MsgIcon::Exclamation, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    core_.quit();
}

bool CardFileCommands::Form_QueryUnload() {
    if (!core_.p.changed) return true;
    return core_.dialogs().message(kReallyExit, MsgIcon::Exclamation, MsgButtons::YesNo) == MsgAnswer::Yes;
}

// ---- Save, Save As --------------------------------------------------------------------

CardFileCommands::Result CardFileCommands::writePath(const QString& path) {
    const auto bytes = cardfile::encodeRecords(cardfile::recordSequence(core_.p, core_.cardSettings()));
    if (!bytes)
        return {false, false, QStringLiteral("The card file %1 was not saved: %2.").arg(path, bytes.why)};
    // A file Open would refuse is no save: the operator's work stays unsaved and the old file whole.
    if (bytes->size() > kMaxCardFileBytes)
        return {false, false,
                QStringLiteral("The card file %1 was not saved: it would be %2 bytes long, and Open reads card files of at "
                               "most %3 bytes (%4 MB).  Remove music tracks, music lists or speech titles to make it smaller.")
                    .arg(path, groupedDigits(bytes->size()), groupedDigits(kMaxCardFileBytes),
                         QString::number(kMaxCardFileBytes / (1024 * 1024)))};
    if (const FsStatus s = core_.fs().writeFileAtomic(path, *bytes); !s)
        return {false, false, QStringLiteral("The card file %1 could not be saved: %2.").arg(path, s.error)};
    return {};
}

CardFileCommands::Result CardFileCommands::savePath(const QString& path) {
    const Result r = writePath(path);
    if (r.ok) core_.p.changed = false;
    return r;
}

QString CardFileCommands::unsavedListsMessage() const {
    const QStringList lists = cardfile::listsWithoutItems(core_.p);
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
    if (const QString lost = unsavedListsMessage(); !lost.isEmpty()) core_.dialogs().message(lost, MsgIcon::Exclamation);
    const Result r = savePath(path);
    if (!r.ok) core_.dialogs().message(r.error, MsgIcon::Exclamation);
    else if (onCardFileUsed) onCardFileUsed(path);
    return r.ok;
}

void CardFileCommands::mnuFileSaveAs_Click() {
    FileDialogRequest r;
    r.save = true;
    r.filter = cardFileFilter();
    r.filterIndex = 1;
    r.initialDir = core_.p.appDir;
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
    r.initialDir = core_.p.appDir;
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
    return !core_.p.changed ||
           core_.dialogs().message(kLoseChanges, MsgIcon::Exclamation, MsgButtons::YesNo, {}, MsgAnswer::No) == MsgAnswer::Yes;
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
        core_.dialogs().message(res.error, MsgIcon::Exclamation);
    } else if (res.damaged) {
        core_.dialogs().message(res.error + QStringLiteral("  Save will ask for a file name, so that this file is not "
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
    if (const FsStatus s = core_.fs().readFile(path, bytes, kMaxCardFileBytes); !s)
        return {false, false, notOpenedMessage(path, s.error)};
    // The project is cleared only once the file shows itself a card file.
    CardFileReader reader(bytes);
    CardRecord first;
    if (reader.next(first) != CardFileReader::Status::Record)
        return {false, false, notACardFileMessage(path)};

    // The lists added while reading would each show a track and recount every file.
    core_.mp3->beginBatch();
    clearProject();
    const Result result = loadRecords(path, reader, first);
    postLoadCheck();
    const bool markedWhileReading = core_.p.changed;
    refreshAfterReading();
    // A file read whole is the project as saved; a file read in part leaves the mark as
    // reading left it (Save then asks for a name anyway).
    core_.p.changed = result.damaged && markedWhileReading;
    saveNeedsDialog_ = result.damaged;
    return result;
}

CardFileCommands::Result CardFileCommands::loadRecords(const QString& path, CardFileReader& reader, const CardRecord& first) {
    resetReadState();
    Result result;
    core_.p.ioRecord = first;
    for (;;) {
        QString why;
        if (const Outcome read = dispatchRecord(core_.p.ioRecord); !read) {
            why = read.why;
        } else {
            const CardFileReader::Status s = reader.next(core_.p.ioRecord);
            if (s == CardFileReader::Status::Record) continue;
            if (s == CardFileReader::Status::End) break;
            why = reader.problem();
        }
        result.damaged = true;
        result.error = QStringLiteral("The card file %1 is damaged (%2, at byte %3) and was read only in part.")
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
    core_.p.changed = true;
}

void CardFileCommands::refreshAfterReading() {
    core_.mp3->endBatch();  // the track shown and the totals, once
    core_.triggers->refreshJogMode();
    if (core_.f.frontFrame == 3) core_.triggers->showOpenedProject();
    if (core_.f.frontFrame == 4) core_.startUp->rebuildDefaultLangs();
    if (core_.f.frontFrame == 5) core_.checks->refreshCardChecks();
}

void CardFileCommands::postLoadCheck() {
    Project& p = core_.p;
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
