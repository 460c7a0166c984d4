// Open: what each kind of card file record does to the project.
#include "cardfile/CardFileCommands.h"
#include "model/RecordKinds.h"

#include "content/MusicContent.h"
#include "controls/Controls.h"
#include "model/Project.h"
#include "triggers/SetupControls.h"
#include "triggers/SystemTextForm.h"
#include "triggers/TriggerPage.h"

using namespace records;

Outcome CardFileCommands::dispatchRecord(const CardRecord& r) {
    Project& p = project_;
    const QString kind = r.kind.toText();
    if (kind == kSpeechTitle) p.lstSpTitles.addItem(r.value.toText());
    else if (kind == kLanguage) p.lstLangs.addItem(r.value.toText());
    else if (kind == kDefaultLanguage) p.defaultLangs.push_back(r);
    else if (kind == kSpeech) p.mediaItems.push_back(r);
    else if (kind == kMusic) readMusicRecord(r);
    else if (kind == kDisplayText) return readDisplayText(r);
    else if (kind == kSetup) readSetupRecord(r);
    else if (kind == kPowerUp) readPowerUp(r);
    else if (kind == kTrigger) return readTrigger(r);
    else if (kind == kGpsTrigger) p.gpsTriggers.push_back(r);
    // Any other kind, the filler records included, is passed over.
    return Outcome::success();
}

void CardFileCommands::readMusicRecord(const CardRecord& r) {
    // A new run of one list's records makes a new music list. Names that clash are
    // numbered by the add operations, which stay fast however often a name repeats: a file
    // that splits a list into many runs, or repeats a track name thousands of times,
    // opens whole.
    if (!musicSeen_ || r.group != lastMusicGroup_) addedList_ = music_.addMusicList(r.group.toText());
    musicSeen_ = true;
    lastMusicGroup_ = r.group;
    music_.addTrack(addedList_, r.name.toText());
    project_.mediaItems.push_back(r);
}

Outcome CardFileCommands::readDisplayText(const CardRecord& r) {
    bool ok = false;
    const int i = r.name.toInt(&ok);
    if (!ok || i < 0 || i > SystemTextForm::TextCount)
        return Outcome::failure(QStringLiteral("a display text has the index \"%1\"").arg(r.name.toText()));
    project_.systemTexts[size_t(i)].group = r.group;
    if (i < SystemTextForm::TextCount) systemText_.txtSystemText[size_t(i)].setText(r.group.toText());
    return Outcome::success();
}

void CardFileCommands::readSetupRecord(const CardRecord& r) {
    SetupControls& s = setup_;
    const QString key = r.group.toText();
    if (key == setupkey::kTitle1) s.txtCardTitle1.setText(r.value.toText());
    else if (key == setupkey::kTitle2) s.txtCardTitle2.setText(r.value.toText());
    else if (key == setupkey::kChimeFile) s.txtChimeFileName.setText(r.value.toText());
    else if (key == setupkey::kChimeAlways) s.buttChimeAlways.setSelected(r.value.toBool());
    else if (key == setupkey::kChimeOnce) s.buttChimeOnce.setSelected(r.value.toBool());
    else if (key == setupkey::kExtChime) s.buttPlayExtChime.setSelected(r.value.toBool());
    else if (key == setupkey::kIntChime) s.buttPlayIntChime.setSelected(r.value.toBool());
    else if (key == setupkey::kDisableChime) s.buttDisableChime.setSelected(r.value.toBool());
    else if (key == setupkey::kCfDrive) project_.cfDrive = r.value;
    else if (key == setupkey::kJogMode) {
        // 1 is ticked; 0 and the grey state 2 are not. A state read from the file is no edit.
        const bool mark = project_.changed;
        jogMode_.setChecked(r.value.toInt() == 1);
        project_.changed = mark;
        triggers_.refreshJogMode();
    }
    // Other keys are ignored.
}

void CardFileCommands::readPowerUp(const CardRecord& r) {
    Project& p = project_;
    p.powerUp = r;
    // The tag names what it plays; any other tag leaves the kind "powerup".
    if (r.tag == kPowerUpMusicTag) p.powerUp.kind = CardValue(kMusic);
    else if (r.tag == kPowerUpSpeechTag) p.powerUp.kind = CardValue(kSpeech);
}

Outcome CardFileCommands::readTrigger(const CardRecord& r) {
    bool ok = false;
    const int i = r.tag.trimmed().toInt(&ok);
    if (!ok || i < 0 || i > 6) {
        QString shown = r.tag;
        shown.replace(QChar(0), QLatin1String("\\0"));
        return Outcome::failure(QStringLiteral("a trigger has the number \"%1\"").arg(shown));
    }
    project_.triggers[size_t(i)] = r;
    return Outcome::success();
}
