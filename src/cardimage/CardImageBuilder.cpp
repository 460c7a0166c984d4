#include "cardimage/CardImageBuilder.h"
#include "model/RecordKinds.h"

#include "cardimage/HexFormat.h"
#include "model/Core.h"
#include "model/Cp1252.h"
#include "platform/FileSystem.h"
#include "triggers/SystemTextDialog.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace records;

namespace {
const char* const kInvalid8 = "Invalid ";
const char* const kInvalid16 = "Invalid Data    ";

QByteArray native(const QString& p) { return QFile::encodeName(p); }

[[noreturn]] void raiseError(int number, const QString& description) {
    throw CardCreationError(number, MainForm::programName(), description);
}

QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// A text in its fixed width: one Windows-1252 byte per character, cut or blank-padded.
QByteArray fixedText(const QString& text, int width) {
    QByteArray b = cp1252::encode(text).left(width);
    if (b.size() < width) b.append(QByteArray(width - b.size(), ' '));
    return b;
}

// The byte image under construction. Header fields have fixed places; the data area grows
// behind the header, never beyond the largest image the player reads.
class ImageWriter {
public:
    ImageWriter() : img_(CardImageBuilder::HeaderSize, '\0') {}

    int position() const { return int(img_.size()); }
    void put8(int offset, unsigned v) { img_[offset] = char(v & 0xFF); }
    void put16(int offset, unsigned v) {
        img_[offset] = char(v >> 8 & 0xFF);
        img_[offset + 1] = char(v & 0xFF);
    }
    void putBytes(int offset, const QByteArray& b) {
        for (int i = 0; i < b.size(); ++i) img_[offset + i] = b[i];
    }
    // Writes the data-area position at header offset H.
    void recordOffset(int h) { put16(h, unsigned(position())); }

    void append(const QByteArray& b) {
        if (position() + b.size() > CardImageBuilder::MaxImageSize)
            raiseError(cardimage_error::ImageTooLarge,
                  QStringLiteral("The card settings would take more than the %1 bytes the player can read.  "
                                 "Remove speech titles, languages, music lists, music tracks or GPS triggers to make them smaller.")
                      .arg(CardImageBuilder::MaxImageSize));
        img_.append(b);
    }
    void append16(unsigned v) {
        const char b[2] = {char(v >> 8 & 0xFF), char(v & 0xFF)};
        append(QByteArray(b, 2));
    }
    void appendText(const QString& text, int width) { append(fixedText(text, width)); }

    const QByteArray& bytes() const { return img_; }

private:
    QByteArray img_;
};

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
}  // namespace

CardImageBuilder::CardImageBuilder(Core& core) : drawIdentifier(clockSeededIdentifier), c(core) {}

QString CardImageBuilder::binPath() const { return joinPath(c.p.workDir, QString::fromLatin1(binName)); }
QString CardImageBuilder::hexPath() const { return joinPath(c.p.workDir, QString::fromLatin1(hexName)); }

void CardImageBuilder::fail(int number, const QString& description) const { raiseError(number, description); }

void CardImageBuilder::setStage(int stage) { c.p.errorStage = CardValue::integer(int16_t(stage)); }

uint16_t CardImageBuilder::fileReference(const CardRecord& item) {
    unsigned ref = unsigned(item.tag.trimmed().toInt()) & 0x0FFF;
    if (item.endlessLoop) ref += 0x1000;
    if (item.kind == kSpeech) ref += 0x2000;
    if (item.cancelOnInt) ref += 0x4000;
    if (item.loudVolume) ref += 0x8000;
    return uint16_t(ref);
}

int CardImageBuilder::musicListTrackBox(const QString& listName, bool forPanelspec) {
    const auto& names = c.p.muListNames;
    int k = 0;
    while (k < int(names.size()) && names[size_t(k)] != listName) ++k;
    if (!c.p.hasMuTrack(k))
        fail(cardimage_error::MissingTrackList,
             QStringLiteral("The music list %1 has no list of tracks in the card project%2.  "
                            "Remove the music list and add it again with its tracks.")
                 .arg(quoted(listName), forPanelspec ? QStringLiteral(" that a trigger could play") : QString()));
    return k;
}

int16_t CardImageBuilder::panelspec(const QString& rectype, const QString& langlist, const QString& title,
                                    const QString& user) {
    const QString who = user.isEmpty() ? QStringLiteral("An assignment") : user;
    Project& p = c.p;
    if (rectype == kSpeech) {
        const int found = p.lstSpTitles.indexOf(title);
        const int s = found >= 0 ? found : p.lstSpTitles.count();
        const int t = s + 1;
        // 0xFE00 + 511 would read as "nothing assigned"; higher numbers spill into music.
        if (t > 510)
            fail(cardimage_error::SpeechTitleTooFar,
                 QStringLiteral("%1 plays the speech title %2, %3; the player can play only speech titles 1 to 510 "
                                "from a trigger, power-up or GPS position.  Move the title up the list of speech titles or assign another one.")
                     .arg(who, quoted(title),
                          found >= 0 ? QStringLiteral("number %1 of the speech titles").arg(t)
                                     : QStringLiteral("which is not in the list of speech titles")));
        return int16_t(uint16_t(0xFE00 + t));
    }
    if (langlist == kContinuousMix) return 0;
    const int j = p.lstMuList.indexOf(langlist);
    const int m = j >= 0 ? j + 1 : 0;
    if (m >= 64)
        fail(cardimage_error::MusicListTooFar,
             QStringLiteral("%1 plays the music list %2, number %3 of the music lists; the player can play only music lists 1 to 63 "
                            "from a trigger, power-up or GPS position.  Move the music list up to one of the first 63 places or assign another one.")
                 .arg(who, quoted(langlist)).arg(m));
    if (title == kPlayFullList) return int16_t(m * 512 + 1);
    const int k = musicListTrackBox(langlist, true);
    const ListBox& tracks = p.lstMuTrack(k);
    const int found = tracks.indexOf(title);
    const int pos = found >= 0 ? found : tracks.count();
    // The low nine bits index the list's track block: entry pos + 2 must stay below 512.
    if (pos + 2 > 511)
        fail(cardimage_error::TrackTooFar,
             QStringLiteral("%1 plays the track %2 of the music list %3, %4; the player can play only tracks 1 to 510 of a list "
                            "from a trigger, power-up or GPS position.  Move the track up its list or assign another one.")
                 .arg(who, quoted(title), quoted(langlist),
                      found >= 0 ? QStringLiteral("number %1 of its tracks").arg(pos + 1)
                                 : QStringLiteral("which is not one of its tracks")));
    return int16_t(m * 512 + pos + 2);
}

void CardImageBuilder::numberFiles() {
    setStage(203);
    auto& items = c.p.mediaItems;
    int count = 0;
    for (const auto& it : items)
        if (it.kind == kSpeech || it.kind == kMusic) ++count;
    // Twelve bits carry the file number in every file reference.
    if (count > MaxFiles)
        fail(cardimage_error::TooManyFiles,
             QStringLiteral("The card has %1 MP3 files, but the player can tell apart at most %2.  "
                            "Remove speech files or music tracks until no more than %2 are left.")
                 .arg(count).arg(MaxFiles));
    int n = 0;
    for (auto& it : items) {
        if (it.kind != kSpeech && it.kind != kMusic) continue;
        ++n;
        it.setTag(QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')));
    }
    c.p.filesCopied = CardValue::integer(int16_t(n));
}

QByteArray CardImageBuilder::layoutImage(uint16_t identifier) {
    Project& p = c.p;
    ImageWriter w;
    w.put16(0, identifier);

    // Default-language mask.
    setStage(205);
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
    w.put16(2, mask);

    // Card titles.
    setStage(206);
    const TextBox* titles[2] = {&c.f.setup.txtCardTitle1, &c.f.setup.txtCardTitle2};
    for (int i = 0; i < 2; ++i) {
        const QString& t = titles[i]->text();
        QByteArray field = t.isEmpty() ? QByteArray(1, char(0xFF)) + QByteArray(15, ' ') : fixedText(t, 16);
        w.putBytes(4 + 16 * i, field);
    }

    // Power-up and option flags.
    setStage(207);
    if (p.powerUp.kind == kEmpty)
        w.put16(36, 0xFFFF);
    else
        w.put16(36, uint16_t(panelspec(p.powerUp.kind.toText(), p.powerUp.group.toText(), p.powerUp.name.toText(),
                                       QStringLiteral("The power-up assignment"))));
    unsigned flags = 0;
    if (c.f.trig.chkJogMode.checked()) flags |= 0x01;
    if (c.f.setup.buttChimeAlways.selected()) flags |= 0x80;
    if (c.f.setup.buttPlayIntChime.selected()) flags |= 0x40;
    if (c.f.setup.buttDisableChime.selected()) flags |= 0x20;
    w.put8(38, flags);

    // Language names.
    setStage(208);
    w.put16(64, HeaderSize);
    w.append(kInvalid8);
    for (const QString& lang : p.lstLangs.rows()) w.appendText(lang, 8);
    w.recordOffset(66);
    w.append(kInvalid16);

    // Speech title and music list names.
    setStage(209);
    for (const QString& title : p.lstSpTitles.rows()) w.appendText(title, 16);
    w.recordOffset(68);
    w.append(kInvalid16);
    for (const QString& list : p.lstMuList.rows()) w.appendText(list, 16);
    w.recordOffset(70);

    // Track tables, one block per music list.
    setStage(210);
    for (const QString& list : p.lstMuList.rows()) {
        const ListBox& tracks = p.lstMuTrack(musicListTrackBox(list, false));
        w.append16(unsigned(tracks.count() + 2));
        for (int e = 0; e < 2; ++e) {
            w.append(kInvalid16);
            w.append16(0xFFFF);
        }
        for (const QString& track : tracks.rows()) {
            w.appendText(track, 16);
            unsigned ref = 0xFFFF;
            for (const auto& it : p.mediaItems)
                if (it.kind == kMusic && it.group == list && it.name == track) { ref = fileReference(it); break; }
            w.append16(ref);
        }
    }

    // The placeholder language.
    setStage(211);
    w.recordOffset(72);
    for (int s = 0; s <= p.lstSpTitles.count(); ++s) w.append16(0xFFFF);

    // Speech file tables, counts and display texts.
    setStage(212);
    for (int j = 0; j < langCount; ++j) {
        const QString& lang = p.lstLangs.text(j);
        w.recordOffset(74 + 2 * j);
        w.append16(0xFFFF);
        for (const QString& title : p.lstSpTitles.rows()) {
            unsigned ref = 0xFFFF;
            for (const auto& it : p.mediaItems)
                if (it.kind == kSpeech && it.group == lang && it.name == title) { ref = fileReference(it); break; }
            w.append16(ref);
        }
    }
    w.put8(106, unsigned(langCount));
    w.put16(107, unsigned(p.lstSpTitles.count()));
    if (p.lstMuList.count() > 255)
        fail(cardimage_error::CountTooLarge,
             QStringLiteral("The card has %1 music lists, but the player can hold at most 255.  "
                            "Remove music lists until no more than 255 are left.")
                 .arg(p.lstMuList.count()));
    w.put8(109, unsigned(p.lstMuList.count()));
    w.recordOffset(110);
    // The display texts come from the dialog's boxes; loading it (hidden) fills them.
    if (!c.systemText->loaded()) c.systemText->load();
    for (const TextBox& box : c.f.systemText.txtSystemText) w.appendText(box.text(), 16);

    // The seven triggers and the number of GPS triggers.
    setStage(213);
    for (int t = 0; t < 7; ++t) {
        const CardRecord& trig = p.triggers[size_t(t)];
        const QString who = QStringLiteral("Trigger %1").arg(t + 1);
        unsigned ref = 0xFFFF;
        if (trig.value == kSpeech)
            ref = uint16_t(panelspec(kSpeech, {}, trig.name.toText(), who));
        else if (trig.value == kMusic)
            ref = uint16_t(panelspec(kMusic, trig.group.toText(), trig.name.toText(), who));
        w.put16(112 + 2 * t, ref);
    }
    w.recordOffset(126);
    const auto isGps = [](const CardRecord& r) { return r.kind != kEmpty && r.kind != QString(); };
    int gpsCount = 0;
    for (const auto& r : p.gpsTriggers)
        if (isGps(r)) ++gpsCount;
    if (gpsCount > 255)
        fail(cardimage_error::CountTooLarge,
             QStringLiteral("The card has %1 GPS triggers, but the player can hold at most 255.  "
                            "Clear GPS triggers until no more than 255 are left.")
                 .arg(gpsCount));
    w.put8(128, unsigned(gpsCount));

    // GPS triggers.
    setStage(214);
    for (const auto& r : p.gpsTriggers) {
        if (!isGps(r)) continue;
        const bool speech = r.group == kSpeechGroup;
        const QString what = speech ? quoted(r.name.toText())
                                    : (r.group == kContinuousMix ? QStringLiteral("the continuous mix")
                                                                 : QStringLiteral("%1 of the music list %2").arg(quoted(r.name.toText()), quoted(r.group.toText())));
        const QString who = QStringLiteral("The GPS trigger of ") + what;
        const QString pos = r.value.toText();
        const struct { int from, len; const char* part; } parts[4] = {
            {0, 3, "degrees of latitude"}, {3, 6, "minutes of latitude"},
            {9, 3, "degrees of longitude"}, {12, 6, "minutes of longitude"}};
        float num[4];
        for (int i = 0; i < 4; ++i) {
            double d = 0;
            if (!readNumber(pos.mid(parts[i].from, parts[i].len), false, &d))
                fail(cardimage_error::GpsTextNotNumeric,
                     QStringLiteral("%1 has the position %2, whose %3 are not a number.  "
                                    "Enter the position of that GPS trigger again and apply it.")
                         .arg(who, quoted(pos), QLatin1String(parts[i].part)));
            num[i] = float(d);
        }
        const float pi = p.piValue;
        const float angles[2] = {(num[0] + num[1] / 60.0f) * pi / 180.0f, (num[2] + num[3] / 60.0f) * pi / 180.0f};
        const bool negative[2] = {r.endlessLoop != 0, r.cancelOnInt != 0};
        for (int i = 0; i < 2; ++i) {
            const QString text = QLatin1String(negative[i] ? "-" : "0") + QString::number(double(angles[i]), 'f', 5);
            w.appendText(text.left(8), 8);
        }
        w.append16(uint16_t(speech ? panelspec(kSpeech, {}, r.name.toText(), who)
                                   : panelspec(kMusic, r.group.toText(), r.name.toText(), who)));
        double radius = 0;
        if (!readNumber(r.tag, true, &radius))
            fail(cardimage_error::GpsTextNotNumeric,
                 QStringLiteral("%1 has no distance that is a number.  Choose its distance again and apply it.").arg(who));
        if (radius > 255)
            fail(cardimage_error::GpsRadiusTooLarge,
                 QStringLiteral("%1 has a distance of %2 nm, but the player allows at most 127.5 nm.  "
                                "Choose a smaller distance and apply it.")
                     .arg(who, QString::number(radius / 2)));
        const char tail[2] = {char(int(radius)), char(r.loudVolume ? 0x80 : 0x00)};
        w.append(QByteArray(tail, 2));
    }
    return w.bytes();
}

void CardImageBuilder::ensurePrivateFolder(const QString& folder) {
    if (folder.isEmpty())
        raiseError(cardimage_error::FileFailure, QStringLiteral("There is no work folder for the temporary files of the card."));
    struct stat st;
    if (::lstat(native(folder).constData(), &st) != 0) {
        if (errno != ENOENT)
            raiseError(cardimage_error::FileFailure,
                  QStringLiteral("Cannot use the work folder %1: %2").arg(folder, systemError(errno)));
        // Every missing folder on the way is made owner-only.
        const QStringList parts = folder.split(QLatin1Char('/'));
        QString prefix;
        for (int i = 0; i < parts.size(); ++i) {
            prefix += (i ? QStringLiteral("/") : QString()) + parts[i];
            if (prefix.isEmpty()) continue;
            if (::mkdir(native(prefix).constData(), 0700) != 0 && errno != EEXIST)
                raiseError(cardimage_error::FileFailure,
                      QStringLiteral("Cannot create the work folder %1: %2").arg(prefix, systemError(errno)));
        }
        if (::lstat(native(folder).constData(), &st) != 0)
            raiseError(cardimage_error::FileFailure,
                  QStringLiteral("Cannot create the work folder %1: %2").arg(folder, systemError(errno)));
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        raiseError(cardimage_error::FileFailure,
              QStringLiteral("The work folder %1 is not a folder of this user's own.  Remove it, so that it can be made anew.")
                  .arg(folder));
    if ((st.st_mode & 077) != 0 && ::chmod(native(folder).constData(), 0700) != 0)
        raiseError(cardimage_error::FileFailure,
              QStringLiteral("Cannot make the work folder %1 private: %2").arg(folder, systemError(errno)));
}

QString writeNewPrivateFile(const QString& path, const QByteArray& data) {
    const QByteArray name = native(path);
    if (::unlink(name.constData()) != 0 && errno != ENOENT) return systemError(errno);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return systemError(errno);
    int err = 0;
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        done += n;
    }
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (err) {
        ::unlink(name.constData());
        return systemError(err);
    }
    return QString();
}

void CardImageBuilder::encodeImageHex() {
    const QString bin = binPath();
    const QString hex = hexPath();
    if (c.fs().fileExists(hex)) {
        const FsStatus s = c.fs().deleteFile(hex);
        if (!s) fail(cardimage_error::FileFailure, QStringLiteral("Cannot delete %1: %2").arg(hex, s.error));
    }
    const FsSize size = c.fs().fileSize(bin);
    if (!size.ok()) fail(cardimage_error::FileFailure, QStringLiteral("Cannot read %1: %2").arg(bin, size.error));
    QFile in(bin);
    if (!in.open(QIODevice::ReadOnly))
        fail(cardimage_error::FileFailure, QStringLiteral("Cannot read %1: %2").arg(bin, in.errorString()));
    const QByteArray image = in.readAll();
    if (in.error() != QFileDevice::NoError || image.size() != *size.bytes)
        fail(cardimage_error::FileFailure, QStringLiteral("Cannot read %1: %2").arg(bin, in.errorString()));
    in.close();
    const QString err = writeNewPrivateFile(hex, encodeImageHexText(image));
    if (!err.isEmpty()) fail(cardimage_error::FileFailure, QStringLiteral("Cannot write %1: %2").arg(hex, err));
}

void CardImageBuilder::buildCardImage() {
    numberFiles();

    // The files and the identifier. Earlier results go first, so that a failed build
    // leaves no image behind that could pass for this one.
    setStage(204);
    ensurePrivateFolder(c.p.workDir);
    for (const QString& path : {binPath(), hexPath()}) {
        if (!c.fs().fileExists(path)) continue;
        const FsStatus s = c.fs().deleteFile(path);
        if (!s) fail(cardimage_error::FileFailure, QStringLiteral("Cannot delete %1: %2").arg(path, s.error));
    }
    const uint16_t identifier = drawIdentifier();

    const QByteArray image = layoutImage(identifier);

    // Still stage 214: the image file, then its Intel HEX form.
    try {
        const QString err = writeNewPrivateFile(binPath(), image);
        if (!err.isEmpty()) fail(cardimage_error::FileFailure, QStringLiteral("Cannot write %1: %2").arg(binPath(), err));
        encodeImageHex();
    } catch (...) {
        ::unlink(native(binPath()).constData());
        ::unlink(native(hexPath()).constData());
        throw;
    }
}
