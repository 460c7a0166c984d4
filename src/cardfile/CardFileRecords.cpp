// Open: what each kind of card file record does to the project.
#include "cardfile/CardFileRecords.h"
#include "model/RecordKinds.h"

#include "cardfile/CardFileReader.h"
#include "model/CardSettings.h"
#include "model/Project.h"
#include "platform/FileSystem.h"

#include <QSet>
#include <utility>

using namespace records;

CardFileRecords::CardFileRecords(Project& project, RecordTarget& target) : project_(project), target_(target) {}

QString CardFileRecords::notOpenedMessage(const QString& path, const QString& why) {
    return QStringLiteral("The card file %1 could not be opened: %2.").arg(path, why);
}

QString CardFileRecords::notACardFileMessage(const QString& path) {
    return QStringLiteral("The file %1 is not a ZEV-300 card file.  Nothing was loaded.").arg(path);
}

CardFileResult CardFileRecords::open(FileSystem& fs, const QString& path, const std::function<void()>& clear,
                                     const std::function<void()>& refresh) {
    QByteArray bytes;
    if (const FsStatus s = fs.readFile(path, bytes, cardfile::kMaxCardFileBytes); !s)
        return CardFileResult::failure(notOpenedMessage(path, s.error));
    // The project is cleared only once the file shows itself a card file.
    CardFileReader reader(bytes);
    CardRecord first;
    if (reader.next(first) != CardFileReader::Status::Record)
        return CardFileResult::failure(notACardFileMessage(path));

    clear();
    const CardFileResult result = loadRecords(path, reader, first);
    postLoadCheck(project_);
    const bool markedWhileReading = project_.changed;
    refresh();
    // A file read whole is the project as saved; a file read in part leaves the mark as
    // reading left it (Save then asks for a name anyway).
    project_.changed = result.damaged && markedWhileReading;
    return result;
}

CardFileResult CardFileRecords::loadRecords(const QString& path, CardFileReader& reader, const CardRecord& first) {
    resetReadState();
    CardFileResult result;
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

void CardFileRecords::resetReadState() {
    musicSeen_ = false;
    lastMusicGroup_ = CardValue();
    addedList_.clear();
}

Outcome CardFileRecords::dispatchRecord(const CardRecord& r) {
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

void CardFileRecords::readMusicRecord(const CardRecord& r) {
    // A new run of one list's records makes a new music list. Names that clash are
    // numbered by the add operations, which stay fast however often a name repeats: a file
    // that splits a list into many runs, or repeats a track name thousands of times,
    // opens whole.
    if (!musicSeen_ || r.group != lastMusicGroup_) addedList_ = target_.addMusicList(r.group.toText());
    musicSeen_ = true;
    lastMusicGroup_ = r.group;
    target_.addTrack(addedList_, r.name.toText());
    project_.mediaItems.push_back(r);
}

Outcome CardFileRecords::readDisplayText(const CardRecord& r) {
    bool ok = false;
    const int i = r.name.toInt(&ok);
    if (!ok || i < 0 || i > CardSettings::DisplayTextCount)
        return Outcome::failure(QStringLiteral("a display text has the index \"%1\"").arg(r.name.toText()));
    project_.systemTexts[size_t(i)].group = r.group;
    if (i < CardSettings::DisplayTextCount) target_.setDisplayText(i, r.group.toText());
    return Outcome::success();
}

void CardFileRecords::readSetupRecord(const CardRecord& r) {
    using Text = RecordTarget::SetupText;
    using Option = RecordTarget::SetupOption;
    const QString key = r.group.toText();
    if (key == setupkey::kTitle1) target_.setSetupText(Text::CardTitle1, r.value.toText());
    else if (key == setupkey::kTitle2) target_.setSetupText(Text::CardTitle2, r.value.toText());
    else if (key == setupkey::kChimeFile) target_.setSetupText(Text::ChimeFile, r.value.toText());
    else if (key == setupkey::kChimeAlways) target_.setSetupOption(Option::ChimeAlways, r.value.toBool());
    else if (key == setupkey::kChimeOnce) target_.setSetupOption(Option::ChimeOnce, r.value.toBool());
    else if (key == setupkey::kExtChime) target_.setSetupOption(Option::PlayExtChime, r.value.toBool());
    else if (key == setupkey::kIntChime) target_.setSetupOption(Option::PlayIntChime, r.value.toBool());
    else if (key == setupkey::kDisableChime) target_.setSetupOption(Option::DisableChime, r.value.toBool());
    else if (key == setupkey::kCfDrive) project_.cfDrive = r.value;
    // 1 is ticked; 0 and the grey state 2 are not.
    else if (key == setupkey::kJogMode) target_.setJogMode(r.value.toInt() == 1);
    // Other keys are ignored.
}

void CardFileRecords::readPowerUp(const CardRecord& r) {
    Project& p = project_;
    p.powerUp = r;
    // The tag names what it plays; any other tag leaves the kind "powerup".
    if (r.tag == kPowerUpMusicTag) p.powerUp.kind = CardValue(kMusic);
    else if (r.tag == kPowerUpSpeechTag) p.powerUp.kind = CardValue(kSpeech);
}

Outcome CardFileRecords::readTrigger(const CardRecord& r) {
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

void CardFileRecords::postLoadCheck(Project& p) {
    // Only speech and music items are targets: the filler slot 0 and the slots of removed
    // items are not, whatever their name and group.
    using Pair = std::pair<QString, QString>;
    // The assignments name a few items among thousands: the items are looked at only for
    // the names the assignments give (and the lists their "<Play Full List>" gives), and
    // what is learnt of those is all that is kept.
    QSet<QString> askedNames, askedLists;
    auto ask = [&](const CardRecord& r) {
        askedNames.insert(r.name.toText());
        if (r.name == kPlayFullList) askedLists.insert(r.group.toText());
    };
    for (const CardRecord& t : p.triggers)
        if (t.value == kSpeech || t.value == kMusic) ask(t);
    for (const CardRecord& g : p.gpsTriggers)
        if (!g.kind.toText().isEmpty()) ask(g);
    if (p.powerUp.kind != kEmpty) ask(p.powerUp);

    QSet<QString> speechTitles, itemNames, musicLists;
    QSet<Pair> tracks, itemPairs;
    if (!askedNames.isEmpty() || !askedLists.isEmpty()) {
        for (const CardRecord& m : p.mediaItems) {
            const bool speech = isSpeech(m);
            if (!speech && !isMusic(m)) continue;
            if (!speech && !askedLists.isEmpty() && askedLists.contains(m.group.toText())) musicLists.insert(m.group.toText());
            if (!askedNames.contains(m.name.toText())) continue;
            const QString name = m.name.toText(), group = m.group.toText();
            itemNames.insert(name);
            itemPairs.insert({name, group});
            if (speech) speechTitles.insert(name);
            else tracks.insert({name, group});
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
