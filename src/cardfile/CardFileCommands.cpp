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

#include <QFile>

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
    c.p.clear();
    c.startUp->Form_Load();
    c.mp3->refreshCardTotals();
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
    if (!cardfile::writeFileAtomically(path, bytes, &why))
        return {false, false, QStringLiteral("The card file %1 could not be saved: %2.").arg(path, why)};
    c.p.changed = false;
    if (onCardFileUsed) onCardFileUsed(path);
    return {};
}

void CardFileCommands::saveWithMessage(const QString& path) {
    const Result r = savePath(path);
    if (!r.ok) c.dialogs().message(r.error, MsgIcon::Exclamation);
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
    saveWithMessage(*path);
}

void CardFileCommands::mnuFileSave_Click() {
    if (fileName_.isEmpty()) {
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
    r.initialDir = c.p.appDir;
    r.overwritePrompt = true;
    r.pathMustExist = true;
    r.hideReadOnly = true;
    const auto path = dlgCrdFile(r);
    if (!path) return;
    openAndReport(*path);
}

// ---- Open on a path given from outside (command line, a file manager, a drop, a recent
// file): what Open does once its dialog has answered.

bool CardFileCommands::mayDiscardChanges() {
    // Unsaved work is kept unless the operator lets it go.
    return !c.p.changed ||
           c.dialogs().message(kLoseChanges, MsgIcon::Exclamation, MsgButtons::YesNo, {}, MsgAnswer::No) == MsgAnswer::Yes;
}

void CardFileCommands::mnuFileOpen_Path(const QString& path) {
    if (!mayDiscardChanges()) return;
    fileName_ = path;
    openAndReport(path);
}

void CardFileCommands::openAndReport(const QString& path) {
    const Result res = openPath(path);
    if (!res.ok) c.dialogs().message(res.error, MsgIcon::Exclamation);
    else if (res.damaged)
        c.dialogs().message(res.error + QStringLiteral("  Saving it now would store only the part that was read."),
                            MsgIcon::Exclamation);
}

CardFileCommands::Result CardFileCommands::openPath(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {false, false, QStringLiteral("The card file %1 could not be opened: %2.").arg(path, file.errorString())};
    if (file.isSequential())
        return {false, false, QStringLiteral("The card file %1 could not be opened: it is not a regular file.").arg(path)};

    Result result;
    c.p.clear();
    musicSeen_ = false;
    lastMusicGroup_ = CardValue();
    runTrackNames_.clear();
    listRuns_.clear();
    CardFileReader reader(file, file.size());
    for (;;) {
        const CardFileReader::Status s = reader.next(c.p.ioRecord);
        if (s == CardFileReader::Status::End) break;
        QString why;
        if (s == CardFileReader::Status::Damaged) why = reader.problem();
        else if (dispatchRecord(c.p.ioRecord, &why)) continue;
        result.damaged = true;
        result.error = QStringLiteral("The card file %1 is damaged (%2, at byte %3) and was read only in part.")
                           .arg(path, why, QString::number(reader.recordOffset()));
        break;
    }
    postLoadCheck();
    file.close();
    c.mp3->refreshCardTotals();
    c.triggers->refreshJogMode();
    if (c.f.frontFrame == 5) c.checks->refreshCardChecks();
    if (onCardFileUsed) onCardFileUsed(path);
    return result;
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
    auto anyItem = [&](auto pred) {
        for (const CardRecord& m : p.mediaItems)
            if (pred(m)) return true;
        return false;
    };
    // Assignments to the pseudo-entries of the trigger page have no item of their own.
    auto pseudoValid = [&](const CardRecord& r) {
        if (r.group == kContinuousMix) return true;
        if (r.name == kPlayFullList)
            return anyItem([&](const CardRecord& m) { return m.kind == kMusic && m.group == r.group; });
        return false;
    };
    auto nameAndGroup = [&](const CardRecord& r) {
        return pseudoValid(r) || anyItem([&](const CardRecord& m) { return m.name == r.name && m.group == r.group; });
    };
    auto nameOnly = [&](const CardRecord& r) {
        return anyItem([&](const CardRecord& m) { return m.name == r.name; });
    };

    // 1. Triggers.
    for (CardRecord& t : p.triggers) {
        bool valid = false;
        if (t.value == kSpeech)
            valid = anyItem([&](const CardRecord& m) { return m.kind == kSpeech && m.name == t.name; });
        else if (t.value == kMusic)
            valid = pseudoValid(t) || anyItem([&](const CardRecord& m) {
                        return m.kind == kMusic && m.name == t.name && m.group == t.group;
                    });
        if (!valid) t.value = CardValue(kEmpty);
    }
    // 2. GPS triggers.
    for (CardRecord& g : p.gpsTriggers) {
        const bool valid = g.group == kSpeechGroup ? nameOnly(g) : nameAndGroup(g);
        if (!valid) g.kind = CardValue(kEmpty);
    }
    // 3. Power-up.
    if (p.powerUp.kind != kEmpty) {
        const bool valid = p.powerUp.kind == kSpeech ? nameOnly(p.powerUp) : nameAndGroup(p.powerUp);
        if (!valid) p.powerUp.kind = CardValue(kEmpty);
    }
}
