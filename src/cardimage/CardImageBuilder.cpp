#include "cardimage/CardImageBuilder.h"

#include "cardimage/HexFormat.h"
#include "cardimage/ImageWriter.h"
#include "cardimage/MediaItemIndex.h"
#include "model/ProgramName.h"
#include "model/Project.h"
#include "model/RecordKinds.h"
#include "platform/FileSystem.h"
#include "triggers/GpsFormat.h"

#include <QRegularExpression>

#include <cerrno>
#include <chrono>
#include <random>

using namespace records;
namespace L = imagelayout;

namespace {
QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// A number of the position text or the distance: digits with at most one decimal point,
// blanks around them allowed.
bool readNumber(const QString& text, bool integerOnly, double* out) {
    static const QRegularExpression decimal(QStringLiteral("^\\s*(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    static const QRegularExpression whole(QStringLiteral("^\\s*\\d+\\s*$"));
    if (!(integerOnly ? whole : decimal).match(text).hasMatch()) return false;
    bool ok = false;
    *out = text.trimmed().toDouble(&ok);
    return ok;
}

uint16_t clockSeededIdentifier() {
    const auto ticks = uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::seed_seq seed{uint32_t(ticks), uint32_t(ticks >> 32)};
    std::mt19937 gen(seed);
    return uint16_t(std::uniform_int_distribution<int>(1, 65535)(gen));
}

bool isGps(const CardRecord& r) { return r.kind != kEmpty && r.kind != QString(); }
}  // namespace

ImageBuildOutputs ImageBuildOutputs::of(Project& p) { return {p.mediaItems, p.filesCopied, p.errorStage}; }

CardImageBuilder::CardImageBuilder(const Project& project, ImageBuildOutputs outputs, CardSettings settings, FileSystem& fs)
    : drawIdentifier(clockSeededIdentifier), p_(project), out_(outputs), settings_(std::move(settings)), fs_(fs) {}

QString CardImageBuilder::binPath() const { return joinPath(p_.workDir, QString::fromLatin1(binName)); }
QString CardImageBuilder::hexPath() const { return joinPath(p_.workDir, QString::fromLatin1(hexName)); }

void CardImageBuilder::fail(int number, const QString& description) const {
    throw CardCreationError(number, programName(), description);
}

void CardImageBuilder::setStage(int stage) { out_.errorStage = CardValue::integer(int16_t(stage)); }

uint16_t CardImageBuilder::fileReference(const CardRecord& item) {
    unsigned ref = unsigned(item.tag.trimmed().toInt()) & L::FileNumberMask;
    if (item.endlessLoop) ref += L::FileEndlessLoop;
    if (item.kind == kSpeech) ref += L::FileSpeech;
    if (item.cancelOnInt) ref += L::FileCancelOnInt;
    if (item.loudVolume) ref += L::FileLoudVolume;
    return uint16_t(ref);
}

int CardImageBuilder::musicListTrackBox(const QString& listName, bool forPanelspec) {
    const auto& names = p_.muListNames;
    int k = 0;
    while (k < int(names.size()) && names[size_t(k)] != listName) ++k;
    if (!p_.hasMuTrack(k))
        fail(cardimage_error::MissingTrackList,
             QStringLiteral("The music list %1 has no list of tracks in the card project%2.  "
                            "Remove the music list and add it again with its tracks.")
                 .arg(quoted(listName), forPanelspec ? QStringLiteral(" that a trigger could play") : QString()));
    return k;
}

int16_t CardImageBuilder::panelspec(const QString& rectype, const QString& langlist, const QString& title,
                                    const QString& user) {
    const QString who = user.isEmpty() ? QStringLiteral("An assignment") : user;
    const Project& p = p_;
    if (rectype == kSpeech) {
        const int found = p.lstSpTitles.indexOf(title);
        const int s = found >= 0 ? found : p.lstSpTitles.count();
        const int t = s + 1;
        // A higher number would read as "nothing assigned" or spill into the list bits.
        if (t > L::MaxPlayedEntry)
            fail(cardimage_error::SpeechTitleTooFar,
                 QStringLiteral("%1 plays the speech title %2, %3; the player can play only speech titles 1 to 510 "
                                "from a trigger, power-up or GPS position.  Move the title up the list of speech titles or assign another one.")
                     .arg(who, quoted(title),
                          found >= 0 ? QStringLiteral("number %1 of the speech titles").arg(t)
                                     : QStringLiteral("which is not in the list of speech titles")));
        return int16_t(uint16_t(L::speechReference(unsigned(t))));
    }
    if (langlist == kContinuousMix) return int16_t(L::ContinuousMix);
    const int j = p.lstMuList.indexOf(langlist);
    const int m = j >= 0 ? j + 1 : 0;
    if (m > L::MaxPlayedList)
        fail(cardimage_error::MusicListTooFar,
             QStringLiteral("%1 plays the music list %2, number %3 of the music lists; the player can play only music lists 1 to 63 "
                            "from a trigger, power-up or GPS position.  Move the music list up to one of the first 63 places or assign another one.")
                 .arg(who, quoted(langlist)).arg(m));
    if (title == kPlayFullList) return int16_t(L::wholeListReference(unsigned(m)));
    const int k = musicListTrackBox(langlist, true);
    const ListBox& tracks = p.lstMuTrack(k);
    const int found = tracks.indexOf(title);
    const int pos = found >= 0 ? found : tracks.count();
    if (pos + 1 > L::MaxPlayedEntry)
        fail(cardimage_error::TrackTooFar,
             QStringLiteral("%1 plays the track %2 of the music list %3, %4; the player can play only tracks 1 to 510 of a list "
                            "from a trigger, power-up or GPS position.  Move the track up its list or assign another one.")
                 .arg(who, quoted(title), quoted(langlist),
                      found >= 0 ? QStringLiteral("number %1 of its tracks").arg(pos + 1)
                                 : QStringLiteral("which is not one of its tracks")));
    return int16_t(uint16_t(L::trackReference(unsigned(m), unsigned(pos + 1))));
}

namespace {
const QString kReassign = QStringLiteral("Assign it again on the Triggers & Attributes page, or clear it.");

QString titleMissing(const QString& who, const QString& title) {
    return QStringLiteral("%1 plays the speech title %2, which is not in the list of speech titles.  ").arg(who, quoted(title)) +
           kReassign;
}
QString listMissing(const QString& who, const QString& list) {
    return QStringLiteral("%1 plays the music list %2, which is not in the list of music lists.  ").arg(who, quoted(list)) +
           kReassign;
}
QString trackMissing(const QString& who, const QString& list, const QString& title) {
    return QStringLiteral("%1 plays the track %2 of the music list %3, which is not one of the tracks of that list.  ")
               .arg(who, quoted(title), quoted(list)) +
           kReassign;
}
}  // namespace

uint16_t CardImageBuilder::playedReference(const QString& rectype, const QString& list, const QString& title,
                                           const QString& who) {
    const Project& p = p_;
    // Names first, so that the description names what is missing rather than a limit.
    if (rectype == kSpeech) {
        if (p.lstSpTitles.indexOf(title) < 0) fail(cardimage_error::PlayedTitleMissing, titleMissing(who, title));
    } else if (list != kContinuousMix) {
        if (p.lstMuList.indexOf(list) < 0) fail(cardimage_error::PlayedListMissing, listMissing(who, list));
        if (title != kPlayFullList && p_.lstMuTrack(musicListTrackBox(list, true)).indexOf(title) < 0)
            fail(cardimage_error::PlayedTrackMissing, trackMissing(who, list, title));
    }
    const uint16_t ref = uint16_t(panelspec(rectype, list, title, who));
    checkReference(ref, list, title, who);
    return ref;
}

void CardImageBuilder::checkReference(uint16_t ref, const QString& list, const QString& title, const QString& who) {
    if (ref == L::Nothing || ref == L::ContinuousMix) return;
    const unsigned number = unsigned(ref) >> L::ListShift;
    const int entry = int(ref & L::EntryMask);
    if (number == L::SpeechList) {
        if (entry < 1 || entry > p_.lstSpTitles.count()) fail(cardimage_error::PlayedTitleMissing, titleMissing(who, title));
        return;
    }
    if (number < 1 || int(number) > p_.lstMuList.count()) fail(cardimage_error::PlayedListMissing, listMissing(who, list));
    // The entries of the list's track block: two placeholders, then its tracks.
    const QString& written = p_.lstMuList.text(int(number) - 1);
    const int entries = p_.lstMuTrack(musicListTrackBox(written, true)).count() + L::TrackPlaceholders;
    if (entry < int(L::WholeListEntry) || entry >= entries) fail(cardimage_error::PlayedTrackMissing, trackMissing(who, list, title));
}

void CardImageBuilder::numberFiles() {
    setStage(203);
    std::vector<CardRecord>& items = out_.items;
    int count = 0;
    for (const auto& it : items)
        if (isItem(it)) ++count;
    // Twelve bits carry the file number in every file reference.
    if (count > MaxFiles)
        fail(cardimage_error::TooManyFiles,
             QStringLiteral("The card has %1 MP3 files, but the player can tell apart at most %2.  "
                            "Remove speech files or music tracks until no more than %2 are left.")
                 .arg(count).arg(MaxFiles));
    int n = 0;
    for (auto& it : items) {
        if (!isItem(it)) continue;
        ++n;
        it.setTag(QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')));
    }
    out_.filesCopied = CardValue::integer(int16_t(n));
}

// Stage 205: bit i for the language at position i that is a default language.
void CardImageBuilder::writeLanguageMask(ImageWriter& w) {
    setStage(205);
    const Project& p = p_;
    const int langCount = p.lstLangs.count();
    if (langCount > MaxLanguages)
        fail(cardimage_error::TooManyLanguages,
             QStringLiteral("The card has %1 languages, but the player can hold at most %2.  "
                            "Remove languages until no more than %2 are left.")
                 .arg(langCount).arg(MaxLanguages));
    unsigned mask = 0;
    for (int i = 0; i < langCount; ++i)
        for (const auto& d : p.defaultLangs)
            if (d.group == p.lstLangs.text(i)) mask |= 1u << i;
    w.put16(L::DefaultLanguageMask, mask);
}

// Stage 206.
void CardImageBuilder::writeCardTitles(ImageWriter& w) {
    setStage(206);
    const struct { const QString& text; int at; } titles[2] = {{settings_.cardTitle1, L::CardTitle1},
                                                               {settings_.cardTitle2, L::CardTitle2}};
    for (const auto& t : titles) {
        const QString& text = t.text;
        w.putBytes(t.at, text.isEmpty() ? QByteArray(1, char(L::EmptyTitleMark)) + QByteArray(L::TitleWidth - 1, ' ')
                                        : fixedText(text, L::TitleWidth));
    }
}

// Stage 207.
void CardImageBuilder::writePowerUpAndFlags(ImageWriter& w) {
    setStage(207);
    const CardRecord& up = p_.powerUp;
    // A kind never set (before start-up) assigns nothing, as a cleared one does.
    w.put16(L::PowerUpReference,
            up.kind == kEmpty || up.kind == QString() ? L::Nothing
                              : playedReference(up.kind.toText(), up.group.toText(), up.name.toText(),
                                                QStringLiteral("The power-up assignment")));
    unsigned flags = 0;
    if (settings_.jogMode) flags |= L::FlagJogMode;
    if (settings_.chimeAlways) flags |= L::FlagChimeEachLanguage;
    if (settings_.playIntChime) flags |= L::FlagInternalChime;
    if (settings_.disableChime) flags |= L::FlagChimeDisabled;
    w.put8(L::OptionFlags, flags);
}

// Stage 208: the language name table, then the placeholder of the speech title names.
void CardImageBuilder::writeLanguageNames(ImageWriter& w) {
    setStage(208);
    w.put16(L::LanguageNamesAt, L::HeaderSize);
    w.append(L::Placeholder8);
    for (const QString& lang : p_.lstLangs.rows()) w.appendText(lang, L::LanguageNameWidth);
    w.recordOffset(L::SpeechNamesAt);
    w.append(L::Placeholder16);
}

// Stage 209.
void CardImageBuilder::writeTitleAndListNames(ImageWriter& w) {
    setStage(209);
    for (const QString& title : p_.lstSpTitles.rows()) w.appendText(title, L::NameWidth);
    w.recordOffset(L::MusicNamesAt);
    w.append(L::Placeholder16);
    for (const QString& list : p_.lstMuList.rows()) w.appendText(list, L::NameWidth);
    w.recordOffset(L::TrackTablesAt);
}

// Stage 210: one block per music list.
void CardImageBuilder::writeTrackTables(ImageWriter& w) {
    setStage(210);
    const Project& p = p_;
    const MediaItemIndex music(p.mediaItems, isMusic);
    for (const QString& list : p.lstMuList.rows()) {
        const ListBox& tracks = p.lstMuTrack(musicListTrackBox(list, false));
        w.append16(unsigned(tracks.count() + L::TrackPlaceholders));
        for (int e = 0; e < L::TrackPlaceholders; ++e) {
            w.append(L::Placeholder16);
            w.append16(L::Nothing);
        }
        for (const QString& track : tracks.rows()) {
            w.appendText(track, L::NameWidth);
            const CardRecord* it = music.first(list, track);
            w.append16(it ? fileReference(*it) : L::Nothing);
        }
    }
}

// Stage 211.
void CardImageBuilder::writePlaceholderLanguage(ImageWriter& w) {
    setStage(211);
    w.recordOffset(L::SpeechFiles0At);
    for (int s = 0; s <= p_.lstSpTitles.count(); ++s) w.append16(L::Nothing);
}

// Stage 212, first part: one table per language.
void CardImageBuilder::writeSpeechFileTables(ImageWriter& w) {
    setStage(212);
    const Project& p = p_;
    const MediaItemIndex speech(p.mediaItems, isSpeech);
    for (int j = 0; j < p.lstLangs.count(); ++j) {
        const QString& lang = p.lstLangs.text(j);
        w.recordOffset(L::speechFilesAt(j + 1));
        w.append16(L::Nothing);
        for (const QString& title : p.lstSpTitles.rows()) {
            const CardRecord* it = speech.first(lang, title);
            w.append16(it ? fileReference(*it) : L::Nothing);
        }
    }
}

// Stage 212, second part.
void CardImageBuilder::writeCountsAndDisplayTexts(ImageWriter& w) {
    const Project& p = p_;
    w.put8(L::LanguageCount, unsigned(p.lstLangs.count()));
    w.put16(L::TitleCount, unsigned(p.lstSpTitles.count()));
    if (p.lstMuList.count() > L::MaxByteValue)
        fail(cardimage_error::CountTooLarge,
             QStringLiteral("The card has %1 music lists, but the player can hold at most 255.  "
                            "Remove music lists until no more than 255 are left.")
                 .arg(p.lstMuList.count()));
    w.put8(L::ListCount, unsigned(p.lstMuList.count()));
    w.recordOffset(L::DisplayTextsAt);
    static_assert(CardSettings::DisplayTextCount == L::DisplayTextCount, "a setting for each display text of the image");
    for (const QString& text : settings_.displayTexts) w.appendText(text, L::NameWidth);
}

// Stage 213: the seven triggers and the number of GPS triggers.
void CardImageBuilder::writeTriggers(ImageWriter& w) {
    setStage(213);
    const Project& p = p_;
    static_assert(Project::TriggerCount == L::TriggerCount, "a play reference for each trigger of the project");
    for (int t = 0; t < L::TriggerCount; ++t) {
        const CardRecord& trig = p.triggers[size_t(t)];
        const QString who = QStringLiteral("Trigger %1").arg(t + 1);
        uint16_t ref = L::Nothing;
        if (trig.value == kSpeech)
            ref = playedReference(kSpeech, {}, trig.name.toText(), who);
        else if (trig.value == kMusic)
            ref = playedReference(kMusic, trig.group.toText(), trig.name.toText(), who);
        w.put16(L::triggerReference(t + 1), ref);
    }
    w.recordOffset(L::GpsTableAt);
    int gpsCount = 0;
    for (const auto& r : p.gpsTriggers)
        if (isGps(r)) ++gpsCount;
    if (gpsCount > L::MaxByteValue)
        fail(cardimage_error::CountTooLarge,
             QStringLiteral("The card has %1 GPS triggers, but the player can hold at most 255.  "
                            "Clear GPS triggers until no more than 255 are left.")
                 .arg(gpsCount));
    w.put8(L::GpsCount, unsigned(gpsCount));
}

// Stage 214.
void CardImageBuilder::writeGpsTriggers(ImageWriter& w) {
    setStage(214);
    for (const auto& r : p_.gpsTriggers)
        if (isGps(r)) writeGpsEntry(w, r);
}

void CardImageBuilder::writeGpsEntry(ImageWriter& w, const CardRecord& r) {
    const bool speech = r.group == kSpeechGroup;
    const QString what = speech ? quoted(r.name.toText())
                                : (r.group == kContinuousMix ? QStringLiteral("the continuous mix")
                                                             : QStringLiteral("%1 of the music list %2").arg(quoted(r.name.toText()), quoted(r.group.toText())));
    const QString who = QStringLiteral("The GPS trigger of ") + what;
    // What it plays is named before its position is read.
    const uint16_t played = speech ? playedReference(kSpeech, {}, r.name.toText(), who)
                                   : playedReference(kMusic, r.group.toText(), r.name.toText(), who);
    const QString pos = r.value.toText();
    // Degrees and minutes of latitude, then of longitude, at the position's fixed fields.
    // A text of another length or layout would be cut at the wrong places and give another
    // position without a word.
    const std::array<QString, 4> fields = gpsformat::splitPosition(pos);
    const char* const partNames[4] = {"degrees of latitude", "minutes of latitude", "degrees of longitude",
                                      "minutes of longitude"};
    const char* const patterns[4] = {"000", "00.000", "000", "00.000"};
    if (pos.size() != gpsformat::kPositionLength)
        fail(cardimage_error::GpsTextNotNumeric,
             QStringLiteral("%1 has the position %2, which is %3 characters long instead of the %4 of a position "
                            "(degrees as 000 and minutes as 00.000, of latitude and then of longitude).  "
                            "Enter the position of that GPS trigger again and apply it.")
                 .arg(who, quoted(pos)).arg(pos.size()).arg(gpsformat::kPositionLength));
    float num[4];
    for (int i = 0; i < 4; ++i) {
        double d = 0;
        if (!gpsformat::inPattern(fields[size_t(i)], gpsformat::kFields[size_t(i)]) ||
            !readNumber(fields[size_t(i)], false, &d))
            fail(cardimage_error::GpsTextNotNumeric,
                 QStringLiteral("%1 has the position %2, whose %3 are not a number written as %4.  "
                                "Enter the position of that GPS trigger again and apply it.")
                     .arg(who, quoted(pos), QLatin1String(partNames[i]), QLatin1String(patterns[i])));
        num[i] = float(d);
    }
    // The field holds radians of a latitude up to 90 degrees and a longitude up to 180.
    const struct { double degrees; double limit; const char* what; } ranges[2] = {
        {double(num[0]) + double(num[1]) / 60.0, 90, "latitude"}, {double(num[2]) + double(num[3]) / 60.0, 180, "longitude"}};
    for (const auto& r : ranges)
        if (r.degrees > r.limit)
            fail(cardimage_error::GpsPositionOutOfRange,
                 QStringLiteral("%1 has the position %2, whose %3 is more than %4 degrees.  "
                                "Enter the position of that GPS trigger again and apply it.")
                     .arg(who, quoted(pos), QLatin1String(r.what)).arg(r.limit));
    const float pi = p_.piValue;
    const float angles[2] = {(num[0] + num[1] / 60.0f) * pi / 180.0f, (num[2] + num[3] / 60.0f) * pi / 180.0f};
    const bool negative[2] = {r.endlessLoop != 0, r.cancelOnInt != 0};
    for (int i = 0; i < 2; ++i) {
        const QString text = QLatin1String(negative[i] ? "-" : "0") + QString::number(double(angles[i]), 'f', 5);
        w.appendText(text.left(L::GpsPositionWidth), L::GpsPositionWidth);
    }
    w.append16(played);
    double radius = 0;
    if (!readNumber(r.tag, true, &radius))
        fail(cardimage_error::GpsTextNotNumeric,
             QStringLiteral("%1 has no distance that is a number.  Choose its distance again and apply it.").arg(who));
    if (radius > L::MaxByteValue)
        fail(cardimage_error::GpsRadiusTooLarge,
             QStringLiteral("%1 has a distance of %2 nm, but the player allows at most 127.5 nm.  "
                            "Choose a smaller distance and apply it.")
                 .arg(who, QString::number(radius / 2)));
    const char tail[2] = {char(int(radius)), char(r.loudVolume ? L::GpsFlagRepeat : 0x00)};
    w.append(QByteArray(tail, 2));
}

QByteArray CardImageBuilder::layoutImage(uint16_t identifier) {
    ImageWriter w;
    w.put16(L::Identifier, identifier);
    writeLanguageMask(w);
    writeCardTitles(w);
    writePowerUpAndFlags(w);
    writeLanguageNames(w);
    writeTitleAndListNames(w);
    writeTrackTables(w);
    writePlaceholderLanguage(w);
    writeSpeechFileTables(w);
    writeCountsAndDisplayTexts(w);
    writeTriggers(w);
    writeGpsTriggers(w);
    return w.bytes();
}

// The private work folder, and no result of an earlier build left in it: a failed build
// must leave nothing behind that could pass for this one.
void CardImageBuilder::prepareWorkFolder() {
    const QString& folder = p_.workDir;
    if (folder.isEmpty())
        fail(cardimage_error::FileFailure, QStringLiteral("There is no work folder for the temporary files of the card."));
    if (const FsStatus s = fs_.makePrivateFolder(folder); !s)
        fail(cardimage_error::FileFailure,
             s.code == EEXIST
                 ? QStringLiteral("The work folder %1 is not a folder of this user's own.  Remove it, so that it can be made anew.")
                       .arg(folder)
                 : QStringLiteral("Cannot use the work folder %1: %2").arg(folder, s.error));
    for (const QString& path : {binPath(), hexPath()}) {
        if (!fs_.fileExists(path)) continue;
        const FsStatus s = fs_.deleteFile(path);
        if (!s) fail(cardimage_error::FileFailure, QStringLiteral("Cannot delete %1: %2").arg(path, s.error));
    }
}

void CardImageBuilder::encodeImageHex() {
    const QString bin = binPath();
    const QString hex = hexPath();
    if (fs_.fileExists(hex)) {
        const FsStatus s = fs_.deleteFile(hex);
        if (!s) fail(cardimage_error::FileFailure, QStringLiteral("Cannot delete %1: %2").arg(hex, s.error));
    }
    QByteArray image;
    if (const FsStatus s = fs_.readFile(bin, image, L::MaxImageSize); !s)
        fail(cardimage_error::FileFailure, QStringLiteral("Cannot read %1: %2").arg(bin, s.error));
    if (const FsStatus s = fs_.writePrivateFile(hex, encodeImageHexText(image)); !s)
        fail(cardimage_error::FileFailure, QStringLiteral("Cannot write %1: %2").arg(hex, s.error));
}

void CardImageBuilder::buildCardImage() {
    numberFiles();
    setStage(204);
    prepareWorkFolder();
    const QByteArray image = layoutImage(drawIdentifier());

    // Still stage 214: the image file, then its Intel HEX form.
    try {
        if (const FsStatus s = fs_.writePrivateFile(binPath(), image); !s)
            fail(cardimage_error::FileFailure, QStringLiteral("Cannot write %1: %2").arg(binPath(), s.error));
        encodeImageHex();
    } catch (...) {
        // The failure that got here is the one reported; a half-written file that cannot be
        // removed is replaced by the next build.
        (void)fs_.deleteFile(binPath());
        (void)fs_.deleteFile(hexPath());
        throw;
    }
}
