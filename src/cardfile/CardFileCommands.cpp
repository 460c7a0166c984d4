#include "cardfile/CardFileCommands.h"
#include "model/RecordKinds.h"

#include "cardcreate/CardChecks.h"
#include "cardfile/CardFileReader.h"
#include "cardfile/CardFileWriter.h"
#include "content/Mp3Info.h"
#include "content/MusicContent.h"
#include "model/Core.h"
#include "model/StartUp.h"
#include "platform/Dialogs.h"
#include "triggers/TriggerPage.h"

#include "content/SpeechContent.h"
#include "platform/FileSystem.h"

#include <QSet>
#include <utility>

using namespace records;

namespace {
const QString kLoseChanges = QStringLiteral("You will lose any unsaved changes!  Continue? ");
const QString kReallyExit = QStringLiteral("Changes will be lost unless the card file was saved.  Really exit?");
}

const QString& CardFileCommands::cardFileFilter() {
    static const QString filter = QStringLiteral("ZEV-300 Card files (*.crd3)|*.crd3");
    return filter;
}

CardFileCommands::CardFileCommands(Core& core) : c(core) {
    c.f.mnuFileNew.onClick = [this] { mnuFileNew_Click(); };
    c.f.mnuFileOpen.onClick = [this] { mnuFileOpen_Click(); };
    c.f.mnuFileSave.onClick = [this] { mnuFileSave_Click(); };
    c.f.mnuFileSaveAs.onClick = [this] { mnuFileSaveAs_Click(); };
    c.f.mnuFileExit.onClick = [this] { mnuFileExit_Click(); };
}

std::optional<QString> CardFileCommands::dlgCrdFile(FileDialogRequest request) {
    request.fileName = fileName_;
    auto chosen = c.dialogs().fileDialog(request);
    if (chosen) fileName_ = *chosen;
    return chosen;
}

// ---- New, Exit, closing ---------------------------------------------------------------

void CardFileCommands::mnuFileNew_Click() {
    if (c.dialogs().message(kLoseChanges, MsgIcon::Exclamation, MsgButtons::YesNo, {}, MsgAnswer::No) != MsgAnswer::Yes)
        return;
    clearProject();
    c.startUp->Form_Load();
    c.mp3->refreshCardTotals();
}

void CardFileCommands::clearProject() {
    c.p.clear();
    c.speech->clearShownFile();
    c.music->clearShownTrack();
    // Rebuilt from the languages when the Setup page is entered.
    c.p.lstDefaultLangs.clear();
}

void CardFileCommands::mnuFileExit_Click() {
    if (c.p.changed &&
        c.dialogs().message(kReallyExit, MsgIcon::Exclamation, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    c.quit();
}

bool CardFileCommands::Form_QueryUnload() {
    if (!c.p.changed) return true;
    return c.dialogs().message(kReallyExit, MsgIcon::Exclamation, MsgButtons::YesNo) == MsgAnswer::Yes;
}

// ---- Save, Save As --------------------------------------------------------------------

CardFileCommands::Result CardFileCommands::savePath(const QString& path) {
    QByteArray bytes;
    QString why;
    if (!cardfile::encodeRecords(cardfile::recordSequence(c), bytes, &why))
        return {false, false, QStringLiteral("The card file %1 was not saved: %2.").arg(path, why)};
    if (const FsStatus s = c.fs().writeFileAtomic(path, bytes); !s)
        return {false, false, QStringLiteral("The card file %1 could not be saved: %2.").arg(path, s.error)};
    c.p.changed = false;
    return {};
}

bool CardFileCommands::saveWithMessage(const QString& path) {
    const Result r = savePath(path);
    if (!r.ok) c.dialogs().message(r.error, MsgIcon::Exclamation);
    return r.ok;
}

void CardFileCommands::mnuFileSaveAs_Click() {
    FileDialogRequest r;
    r.save = true;
    r.filter = cardFileFilter();
    r.filterIndex = 1;
    r.initialDir = c.p.appDir;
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
    // Unsaved work is kept unless the operator lets it go.
    if (c.p.changed &&
        c.dialogs().message(kLoseChanges, MsgIcon::Exclamation, MsgButtons::YesNo, {}, MsgAnswer::No) != MsgAnswer::Yes)
        return;
    FileDialogRequest r;
    r.save = false;
    r.filter = cardFileFilter();
    r.filterIndex = 1;
    r.initialDir = c.p.appDir;
    r.overwritePrompt = true;
    r.pathMustExist = true;
    r.hideReadOnly = true;
    const QString before = fileName_;
    const auto path = dlgCrdFile(r);
    if (!path) return;
    const Result res = openPath(*path);
    if (!res.ok) {
        // Nothing was loaded: Save keeps the name of the project that is still there.
        fileName_ = before;
        c.dialogs().message(res.error, MsgIcon::Exclamation);
    } else if (res.damaged) {
        c.dialogs().message(res.error + QStringLiteral("  Save will ask for a file name, so that this file is not "
                                                       "replaced by the part that was read."),
                            MsgIcon::Exclamation);
    }
}

CardFileCommands::Result CardFileCommands::openPath(const QString& path) {
    QByteArray bytes;
    if (const FsStatus s = c.fs().readFile(path, bytes, kMaxCardFileBytes); !s)
        return {false, false, QStringLiteral("The card file %1 could not be opened: %2.").arg(path, s.error)};
    // The project is cleared only once the file shows itself a card file.
    CardFileReader reader(bytes);
    CardRecord first;
    if (reader.next(first) != CardFileReader::Status::Record)
        return {false, false, QStringLiteral("The file %1 is not a ZEV-300 card file.  Nothing was loaded.").arg(path)};

    // The lists added while reading would each show a track and recount every file.
    c.mp3->beginBatch();
    clearProject();
    const Result result = loadRecords(path, reader, first);
    postLoadCheck();
    finishOpen();
    saveNeedsDialog_ = result.damaged;
    return result;
}

CardFileCommands::Result CardFileCommands::loadRecords(const QString& path, CardFileReader& reader, const CardRecord& first) {
    musicSeen_ = false;
    lastMusicGroup_ = CardValue();
    runTrackNames_.clear();
    listRuns_.clear();
    Result result;
    c.p.ioRecord = first;
    for (;;) {
        QString why;
        if (dispatchRecord(c.p.ioRecord, &why)) {
            const CardFileReader::Status s = reader.next(c.p.ioRecord);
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

void CardFileCommands::finishOpen() {
    c.mp3->endBatch();  // the track shown and the totals, once
    c.triggers->refreshJogMode();
    if (c.f.frontFrame == 4) c.startUp->rebuildDefaultLangs();
    if (c.f.frontFrame == 5) c.checks->refreshCardChecks();
}

bool CardFileCommands::dispatchRecord(const CardRecord& r, QString* error) {
    Project& p = c.p;
    const QString kind = r.kind.toText();
    if (kind == QLatin1String("lstSpTitles")) {
        p.lstSpTitles.addItem(r.value.toText());
    } else if (kind == QLatin1String("lstLangs")) {
        p.lstLangs.addItem(r.value.toText());
    } else if (kind == QLatin1String("lstDefaultLangs")) {
        p.defaultLangs.push_back(r);
    } else if (kind == kSpeech) {
        p.mediaItems.push_back(r);
    } else if (kind == kMusic) {
        // A new run of one list's records makes a new music list.
        // Names that clash get numbered, and past 99 clashes every numbered name grows by
        // a character. This program writes each list's records in one run with distinct
        // track names; a forged file that splits one list into hundreds of runs, or
        // repeats a track name hundreds of times, could otherwise keep Open busy for hours.
        if (!musicSeen_ || r.group != lastMusicGroup_) {
            if (++listRuns_[r.group.toText()] > kMaxNameRepeats) {
                if (error)
                    *error = QStringLiteral("the records of the music list \"%1\" are split into more than %2 parts")
                                 .arg(r.group.toText()).arg(kMaxNameRepeats);
                return false;
            }
            c.f.music.txtNewMuList.setText(r.group.toText());
            c.music->buttAddMuList_Click();
            runTrackNames_.clear();
        }
        int& repeats = runTrackNames_[r.name.toText()];
        if (++repeats > kMaxNameRepeats) {
            if (error)
                *error = QStringLiteral("the track \"%1\" stands more than %2 times in the music list \"%3\"")
                             .arg(r.name.toText()).arg(kMaxNameRepeats).arg(r.group.toText());
            return false;
        }
        musicSeen_ = true;
        lastMusicGroup_ = r.group;
        c.f.music.txtNewMuTrack.setText(r.name.toText());
        c.music->buttAddMuTrack_Click();
        p.mediaItems.push_back(r);
    } else if (kind == QLatin1String("stext")) {
        bool ok = false;
        const int i = r.name.toInt(&ok);
        if (!ok || i < 0 || i > 18) {
            if (error) *error = QStringLiteral("a display text has the index \"%1\"").arg(r.name.toText());
            return false;
        }
        p.systemTexts[size_t(i)].group = r.group;
        if (i < 18) c.f.systemText.txtSystemText[size_t(i)].setText(r.group.toText());
    } else if (kind == QLatin1String("setup")) {
        SetupControls& s = c.f.setup;
        const QString key = r.group.toText();
        if (key == QLatin1String("title1")) s.txtCardTitle1.setText(r.value.toText());
        else if (key == QLatin1String("title2")) s.txtCardTitle2.setText(r.value.toText());
        else if (key == QLatin1String("chimefile")) s.txtChimeFileName.setText(r.value.toText());
        else if (key == QLatin1String("chimealways")) s.buttChimeAlways.setSelected(r.value.toBool());
        else if (key == QLatin1String("chimeonce")) s.buttChimeOnce.setSelected(r.value.toBool());
        else if (key == QLatin1String("extchime")) s.buttPlayExtChime.setSelected(r.value.toBool());
        else if (key == QLatin1String("intchime")) s.buttPlayIntChime.setSelected(r.value.toBool());
        else if (key == QLatin1String("disablechime")) s.buttDisableChime.setSelected(r.value.toBool());
        else if (key == QLatin1String("cfdrive")) p.cfDrive = r.value;
        else if (key == QLatin1String("jogmode")) {
            // 1 is ticked; 0 and the grey state 2 are not.
            c.f.trig.chkJogMode.setChecked(r.value.toInt() == 1);
            c.triggers->refreshJogMode();
        }
    } else if (kind == kPowerUp) {
        p.powerUp = r;
        if (r.tag == kPowerUpMusicTag) p.powerUp.kind = CardValue(kMusic);
        else if (r.tag == kPowerUpSpeechTag) p.powerUp.kind = CardValue(kSpeech);
    } else if (kind == kTrigger) {
        bool ok = false;
        const int i = r.tag.trimmed().toInt(&ok);
        if (!ok || i < 0 || i > 6) {
            QString shown = r.tag;
            shown.replace(QChar(0), QLatin1String("\\0"));
            if (error) *error = QStringLiteral("a trigger has the number \"%1\"").arg(shown);
            return false;
        }
        p.triggers[size_t(i)] = r;
    } else if (kind == kGpsTrigger) {
        p.gpsTriggers.push_back(r);
    }
    return true;
}

void CardFileCommands::postLoadCheck() {
    Project& p = c.p;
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

    // 1. Triggers.
    for (CardRecord& t : p.triggers) {
        bool valid = false;
        if (t.value == kSpeech) valid = speechTitles.contains(t.name.toText());
        else if (t.value == kMusic) valid = pseudoValid(t) || tracks.contains({t.name.toText(), t.group.toText()});
        if (!valid) t.value = CardValue(kEmpty);
    }
    // 2. GPS triggers. The filler slot, whose kind is empty after a Clear, is no trigger
    // and stays as it is (the next save writes it as one more filler record).
    for (CardRecord& g : p.gpsTriggers) {
        if (g.kind.toText().isEmpty()) continue;
        const bool valid = g.group == kSpeechGroup ? nameOnly(g) : nameAndGroup(g);
        if (!valid) g.kind = CardValue(kEmpty);
    }
    // 3. Power-up.
    if (p.powerUp.kind != kEmpty) {
        const bool valid = p.powerUp.kind == kSpeech ? nameOnly(p.powerUp) : nameAndGroup(p.powerUp);
        if (!valid) p.powerUp.kind = CardValue(kEmpty);
    }
}
