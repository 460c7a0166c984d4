// The settings image decoded for a person checking a card, table by table, with every
// inconsistency found on the way.
#include "cardimage/ImageDecoder.h"

#include "cardimage/DecodeText.h"
#include "cardimage/ImageLayout.h"
#include "model/Cp1252.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace imagedecode {

namespace L = imagelayout;

QString fileReferenceText(uint16_t ref) {
    if (ref == L::Nothing) return QStringLiteral("no file");
    QStringList parts;
    parts << QStringLiteral("file %1.mp3").arg(ref & L::FileNumberMask, 4, 10, QLatin1Char('0'));
    if (ref & L::FileEndlessLoop) parts << QStringLiteral("endless loop");
    if (ref & L::FileSpeech) parts << QStringLiteral("speech");
    parts << ((ref & L::FileCancelOnInt) ? QStringLiteral("cancel if interrupted") : QStringLiteral("resume if interrupted"));
    parts << ((ref & L::FileLoudVolume) ? QStringLiteral("loud volume") : QStringLiteral("normal volume"));
    return parts.join(QStringLiteral(", "));
}

QString playReferenceKind(uint16_t ref) {
    if (ref == L::Nothing) return QStringLiteral("nothing assigned");
    if (ref == L::ContinuousMix) return QStringLiteral("continuous mix");
    const unsigned list = unsigned(ref) >> L::ListShift, entry = ref & L::EntryMask;
    if (list == L::SpeechList) return QStringLiteral("speech title %1").arg(entry);
    if (entry == L::WholeListEntry) return QStringLiteral("whole music list %1").arg(list);
    if (entry > L::WholeListEntry) return QStringLiteral("track %1 of music list %2").arg(entry - 1).arg(list);
    return QStringLiteral("no valid reference");
}

namespace {
class Decoder {
public:
    Decoder(const QByteArray& img, Description& d) : img_(img), d_(d), problems_(d.problems) {}

    void run();

private:
    // The stages, in the order of the image.
    bool header();
    bool counts();
    void nameTables();
    void defaultLanguages();
    int trackTables();
    int speechFileTables(int trackEnd);
    void displayTexts();
    void assignments();
    void gpsTable();
    QString gpsAngle(int trigger, int at, bool longitude);

    bool has(int off, int n) const { return off >= 0 && off + n <= img_.size(); }
    unsigned u8(int off) {
        if (!has(off, 1)) { outside(off); return 0; }
        return uint8_t(img_[off]);
    }
    unsigned u16(int off) {
        if (!has(off, 2)) { outside(off); return L::Nothing; }
        return unsigned(uint8_t(img_[off])) << 8 | uint8_t(img_[off + 1]);
    }
    QString text(int off, int width) {
        if (!has(off, width)) { outside(off); return QString(); }
        return cp1252::decode(img_.mid(off, width));
    }
    void outside(int off) {
        if (!outsideReported_) problems_.add(QStringLiteral("A table reaches past the end of the image (offset %1 of %2 bytes).").arg(off).arg(img_.size()));
        outsideReported_ = true;
    }
    // A text field for a person: trailing blanks dropped, control characters as \xNN.
    static QString readable(const QString& field) {
        QString s;
        QString t = field;
        while (t.endsWith(QLatin1Char(' '))) t.chop(1);
        for (QChar ch : t)
            s += (ch.unicode() < 0x20 || (ch.unicode() >= 0x7F && ch.unicode() < 0xA0))
                     ? QStringLiteral("\\x") + hex2(ch.unicode()) : QString(ch);
        return QLatin1Char('"') + s + QLatin1Char('"');
    }
    void line(const QString& s) { d_.text += s + QLatin1Char('\n'); }
    void expectOffset(const QString& what, int at, unsigned want) {
        const unsigned have = u16(at);
        if (have != want)
            problems_.add(QStringLiteral("The offset of the %1 (at %2) is %3, but the tables before it end at %4.")
                              .arg(what).arg(at).arg(have).arg(want));
    }
    QString playReference(uint16_t ref, const QString& who);

    const QByteArray& img_;
    Description& d_;
    Problems problems_;
    bool outsideReported_ = false;
    int n_ = 0, t_ = 0, m_ = 0, g_ = 0;  // the counts of the header
    QStringList langs_, titles_, lists_;
    std::vector<QStringList> tracks_;
};

QString Decoder::playReference(uint16_t ref, const QString& who) {
    QString s = ref4(ref) + QStringLiteral(" = ") + playReferenceKind(ref);
    const unsigned low = ref & L::EntryMask, m = unsigned(ref) >> L::ListShift;
    bool dangling = false;
    if (ref == L::Nothing || ref == L::ContinuousMix) return s;
    if (m == L::SpeechList) {
        if (low >= 1 && int(low) <= titles_.size()) s += QLatin1Char(' ') + readable(titles_[int(low) - 1]);
        else dangling = true;
    } else if (low == 0 || m == 0 || int(m) > lists_.size()) {
        dangling = true;
    } else {
        s += QStringLiteral(" ") + readable(lists_[int(m) - 1]);
        if (low > L::WholeListEntry) {
            const QStringList& t = tracks_.size() >= m ? tracks_[m - 1] : QStringList();
            if (int(low - 1) <= t.size()) s = ref4(ref) + QStringLiteral(" = track %1 %2 of music list %3 %4")
                                                         .arg(low - 1).arg(readable(t[int(low) - 2])).arg(m).arg(readable(lists_[int(m) - 1]));
            else dangling = true;
        }
    }
    if (dangling) {
        s += QStringLiteral(" (which is not in the image)");
        problems_.add(QStringLiteral("%1 plays %2, which is not in the image.").arg(who, ref4(ref)));
    }
    return s;
}

// Identifier, title lines, option flags, reserved bytes.
bool Decoder::header() {
    const int size = int(img_.size());
    if (size < L::HeaderSize) {
        problems_.add(QStringLiteral("The image has %1 bytes, fewer than its 144-byte header.").arg(size));
        return false;
    }
    const unsigned id = u16(L::Identifier);
    line(QStringLiteral("Image: %1 bytes, identifier %2 (%3)").arg(size).arg(ref4(id)).arg(id));
    if (id == 0) problems_.add(QStringLiteral("The image identifier is 0; it is 1 to 65535."));
    if (size > L::MaxImageSize)
        problems_.add(QStringLiteral("The image has %1 bytes; the player reads at most %2.").arg(size).arg(L::MaxImageSize));

    const int titleAt[2] = {L::CardTitle1, L::CardTitle2};
    for (int i = 0; i < 2; ++i) {
        const QByteArray raw = img_.mid(titleAt[i], L::TitleWidth);
        const QString v = uint8_t(raw[0]) == L::EmptyTitleMark && raw.mid(1) == QByteArray(L::TitleWidth - 1, ' ')
                              ? QStringLiteral("(empty)")
                              : readable(cp1252::decode(raw));
        line(QStringLiteral("Card title line %1: %2").arg(i + 1).arg(v));
    }

    const unsigned flags = u8(L::OptionFlags);
    const unsigned chime = L::FlagChimeDisabled | L::FlagInternalChime;
    QStringList f;
    f << ((flags & L::FlagJogMode) ? QStringLiteral("jog mode on") : QStringLiteral("jog mode off"));
    if (flags & L::FlagChimeDisabled) f << QStringLiteral("chime disabled");
    if (flags & L::FlagInternalChime) f << QStringLiteral("internal chime");
    if (!(flags & chime)) f << QStringLiteral("external chime");
    f << ((flags & L::FlagChimeEachLanguage) ? QStringLiteral("chime before each language") : QStringLiteral("chime before the first language only"));
    line(QStringLiteral("Option flags: 0x%1 = %2").arg(hex2(flags), f.join(QStringLiteral(", "))));
    if (flags & L::FlagUnused) problems_.add(QStringLiteral("The option flags have unused bits set (0x%1).").arg(hex2(flags & L::FlagUnused)));
    if ((flags & chime) == chime) problems_.add(QStringLiteral("The option flags select both \"chime disabled\" and \"internal chime\"."));
    const struct { int from, to; } reserved[2] = {{L::ReservedFirst, L::ReservedFirstEnd}, {L::ReservedLast, L::HeaderSize}};
    for (const auto& r : reserved)
        for (int off = r.from; off < r.to; ++off)
            if (u8(off)) { problems_.add(QStringLiteral("Reserved header byte %1 is not 0.").arg(off)); break; }
    return true;
}

// The counts, and whether the image is long enough for the tables they announce: no table
// is shown for counts that the image cannot hold.
bool Decoder::counts() {
    n_ = int(u8(L::LanguageCount));
    t_ = int(u16(L::TitleCount));
    m_ = int(u8(L::ListCount));
    g_ = int(u8(L::GpsCount));
    line(QStringLiteral("Counts: %1 languages, %2 speech titles, %3 music lists, %4 GPS triggers").arg(n_).arg(t_).arg(m_).arg(g_));
    if (n_ > L::MaxLanguages) {
        problems_.add(QStringLiteral("The image claims %1 languages; it can describe at most 16.").arg(n_));
        n_ = L::MaxLanguages;
    }
    const qint64 least = qint64(L::HeaderSize) + L::LanguageNameWidth * qint64(n_ + 1) + L::NameWidth * qint64(t_ + 1) +
                         L::NameWidth * qint64(m_ + 1) + qint64(m_) * L::trackBlockSize(L::TrackPlaceholders) +
                         2 * qint64(t_ + 1) * (n_ + 1) + L::DisplayTableSize + qint64(g_) * L::GpsEntrySize;
    if (least > img_.size()) {
        problems_.add(QStringLiteral("The counts need at least %1 bytes of tables, but the image has %2 bytes; "
                                     "its tables are not shown.").arg(least).arg(img_.size()));
        return false;
    }
    return true;
}

// Language, speech title and music list names, each table behind the one before.
void Decoder::nameTables() {
    if (u16(L::LanguageNamesAt) != unsigned(L::HeaderSize))
        problems_.add(QStringLiteral("The offset of the language name table (at 64) is %1 instead of 144.").arg(u16(L::LanguageNamesAt)));
    const int langOff = int(u16(L::LanguageNamesAt));
    expectOffset(QStringLiteral("speech title name table"), L::SpeechNamesAt, unsigned(L::HeaderSize + L::LanguageNameWidth * (n_ + 1)));
    expectOffset(QStringLiteral("music list name table"), L::MusicNamesAt, u16(L::SpeechNamesAt) + unsigned(L::NameWidth * (t_ + 1)));
    expectOffset(QStringLiteral("track tables"), L::TrackTablesAt, u16(L::MusicNamesAt) + unsigned(L::NameWidth * (m_ + 1)));
    const struct { QStringList* names; int at, count, width; const char* placeholder, *what; } tables[3] = {
        {&langs_, langOff, n_, L::LanguageNameWidth, L::Placeholder8, "language names"},
        {&titles_, int(u16(L::SpeechNamesAt)), t_, L::NameWidth, L::Placeholder16, "speech title names"},
        {&lists_, int(u16(L::MusicNamesAt)), m_, L::NameWidth, L::Placeholder16, "music list names"}};
    for (const auto& tb : tables) {
        for (int i = 0; i <= tb.count; ++i) *tb.names << text(tb.at + tb.width * i, tb.width);
        if (!tb.names->isEmpty() && tb.names->first() != QLatin1String(tb.placeholder))
            problems_.add(QStringLiteral("Entry 0 of the %1 is not \"%2\".").arg(QLatin1String(tb.what), QLatin1String(tb.placeholder)));
        // From here on the lists hold the real entries only.
        if (!tb.names->isEmpty()) tb.names->removeFirst();
    }
}

void Decoder::defaultLanguages() {
    const unsigned mask = u16(L::DefaultLanguageMask);
    QStringList defaults;
    for (int b = 0; b < L::MaxLanguages; ++b) {
        if (!(mask & (1u << b))) continue;
        if (b < langs_.size()) defaults << QStringLiteral("%1 %2").arg(b + 1).arg(readable(langs_[b]));
        else {
            defaults << QStringLiteral("%1 (no such language)").arg(b + 1);
            problems_.add(QStringLiteral("The default-language mask names language %1, which is not in the image.").arg(b + 1));
        }
    }
    line(QStringLiteral("Default languages: 0x%1 = %2").arg(hex4(mask), defaults.isEmpty() ? QStringLiteral("none") : defaults.join(QStringLiteral(", "))));
    const struct { const char* head; const QStringList* names; } shownLists[3] = {
        {"Languages:", &langs_}, {"Speech titles:", &titles_}, {"Music lists:", &lists_}};
    for (const auto& sl : shownLists) {
        line(QLatin1String(sl.head));
        for (int i = 0; i < sl.names->size(); ++i) line(QStringLiteral("  %1 %2").arg(i + 1).arg(readable((*sl.names)[i])));
    }
}

// The track blocks, walked by their counts; returns the offset behind the last one.
int Decoder::trackTables() {
    line(QStringLiteral("Track tables:"));
    int off = int(u16(L::TrackTablesAt));
    for (int i = 0; i < m_ && has(off, L::TrackCountSize); ++i) {
        const int e = int(u16(off));
        QStringList names;
        line(QStringLiteral("  Music list %1 %2: %3 entries, %4 tracks").arg(i + 1).arg(i < lists_.size() ? readable(lists_[i]) : QString())
                 .arg(e).arg(std::max(0, e - L::TrackPlaceholders)));
        if (e < L::TrackPlaceholders) problems_.add(QStringLiteral("The track block of music list %1 has %2 entries; it needs at least 2.").arg(i + 1).arg(e));
        for (int k = 0; k < e && has(off + L::TrackCountSize + L::TrackEntrySize * k, L::TrackEntrySize); ++k) {
            const int at = off + L::TrackCountSize + L::TrackEntrySize * k;
            const QString name = text(at, L::NameWidth);
            const unsigned ref = u16(at + L::NameWidth);
            if (k < L::TrackPlaceholders) {
                if (name != QLatin1String(L::Placeholder16) || ref != L::Nothing)
                    problems_.add(QStringLiteral("Entry %1 of the track block of music list %2 is not the placeholder.").arg(k).arg(i + 1));
                continue;
            }
            names << name;
            line(QStringLiteral("    track %1 %2: %3 = %4").arg(k - 1).arg(readable(name), ref4(ref), fileReferenceText(uint16_t(ref))));
            if (ref != L::Nothing && (ref & L::FileSpeech))
                problems_.add(QStringLiteral("Track %1 of music list %2 has the speech bit set in its file reference.").arg(k - 1).arg(i + 1));
            if (ref != L::Nothing && (ref & L::FileNumberMask) == 0)
                problems_.add(QStringLiteral("Track %1 of music list %2 refers to file number 0.").arg(k - 1).arg(i + 1));
            else if (ref != L::Nothing) d_.fileNumbers << int(ref & L::FileNumberMask);
        }
        tracks_.push_back(names);
        off += L::trackBlockSize(std::max(e, 0));
    }
    return off;
}

// The placeholder language's table and one table per language; returns the offset
// behind the last one.
int Decoder::speechFileTables(int trackEnd) {
    expectOffset(QStringLiteral("speech file table of language 0"), L::SpeechFiles0At, unsigned(trackEnd));
    for (int s = 0; s <= t_; ++s)
        if (u16(int(u16(L::SpeechFiles0At)) + 2 * s) != L::Nothing) {
            problems_.add(QStringLiteral("The speech file table of language 0 holds a word other than 0xFFFF."));
            break;
        }
    line(QStringLiteral("Speech file tables:"));
    unsigned next = u16(L::SpeechFiles0At) + unsigned(2 * (t_ + 1));
    for (int lang = 1; lang <= L::MaxLanguages; ++lang) {
        const int at = L::speechFilesAt(lang);
        if (lang > n_) {
            if (u16(at) != 0) problems_.add(QStringLiteral("The offset slot of language %1 (at %2) is not 0, but the image has %3 languages.").arg(lang).arg(at).arg(n_));
            continue;
        }
        expectOffset(QStringLiteral("speech file table of language %1").arg(lang), at, next);
        const int table = int(u16(at));
        line(QStringLiteral("  Language %1 %2:").arg(lang).arg(lang - 1 < langs_.size() ? readable(langs_[lang - 1]) : QString()));
        if (u16(table) != L::Nothing) problems_.add(QStringLiteral("Word 0 of the speech file table of language %1 is not 0xFFFF.").arg(lang));
        for (int s = 1; s <= t_; ++s) {
            const unsigned ref = u16(table + 2 * s);
            line(QStringLiteral("    speech title %1 %2: %3 = %4").arg(s).arg(s - 1 < titles_.size() ? readable(titles_[s - 1]) : QString(),
                                                                    ref4(ref), fileReferenceText(uint16_t(ref))));
            if (ref != L::Nothing && !(ref & L::FileSpeech))
                problems_.add(QStringLiteral("Speech title %1 in language %2 lacks the speech bit in its file reference.").arg(s).arg(lang));
            if (ref != L::Nothing && (ref & L::FileNumberMask) == 0)
                problems_.add(QStringLiteral("Speech title %1 in language %2 refers to file number 0.").arg(s).arg(lang));
            else if (ref != L::Nothing) d_.fileNumbers << int(ref & L::FileNumberMask);
        }
        next = unsigned(table + 2 * (t_ + 1));
    }
    return int(next);
}

void Decoder::displayTexts() {
    line(QStringLiteral("Display texts:"));
    const int texts = int(u16(L::DisplayTextsAt));
    for (int i = 0; i < L::DisplayTextCount; ++i)
        line(QStringLiteral("  %1 %2").arg(i, 2).arg(readable(text(texts + L::NameWidth * i, L::NameWidth))));
}

void Decoder::assignments() {
    line(QStringLiteral("Triggers:"));
    for (int k = 1; k <= L::TriggerCount; ++k) {
        const QString who = QStringLiteral("Trigger %1").arg(k);
        line(QStringLiteral("  %1: %2").arg(who, playReference(uint16_t(u16(L::triggerReference(k))), who)));
    }
    line(QStringLiteral("Power-up: %1").arg(playReference(uint16_t(u16(L::PowerUpReference)), QStringLiteral("The power-up assignment"))));
}

// A position field: "-" or "0", then radians as one digit, a point and five decimals.
QString Decoder::gpsAngle(int trigger, int at, bool longitude) {
    static const QRegularExpression pattern(QStringLiteral("^[-0][0-9]\\.[0-9]{5}$"));
    const QString field = text(at, L::GpsPositionWidth);
    const QString name = longitude ? QStringLiteral("longitude") : QStringLiteral("latitude");
    QString words;
    if (!pattern.match(field).hasMatch()) {
        words = QStringLiteral("not a position");
        problems_.add(QStringLiteral("GPS trigger %1: the %2 field %3 is not a sign (\"-\" or \"0\") and radians of the form 0.00000.")
                          .arg(trigger).arg(name, readable(field)));
    } else {
        const bool minus = field[0] == QLatin1Char('-');
        const double rad = field.mid(1).toDouble();
        // The field holds five decimals: allow their rounding at the poles and at 180 deg.
        const double limit = (longitude ? M_PI : M_PI / 2) + 0.000005;
        const double deg = rad * 180.0 / M_PI;
        if (rad > limit)
            problems_.add(QStringLiteral("GPS trigger %1: the %2 %3 is beyond %4 deg.").arg(trigger).arg(name, readable(field)).arg(longitude ? 180 : 90));
        const QString hemi = longitude ? (minus ? QStringLiteral("E") : QStringLiteral("W"))
                                       : (minus ? QStringLiteral("S") : QStringLiteral("N"));
        // Five decimals of a radian are about 0.03 minutes of arc. The angle is rounded to
        // the tenth of a minute shown before the degrees are split off, so that 9.99999 deg
        // shows as 10 deg 0.0 min, never as 9 deg 60.0 min.
        const long long tenths = std::llround(deg * 600.0);
        words = QStringLiteral("about %1 deg %2 min %3")
                    .arg(tenths / 600)
                    .arg(QString::number(double(tenths % 600) / 10.0, 'f', 1), hemi);
    }
    return QStringLiteral("%1 %2 (%3)").arg(name, readable(field), words);
}

void Decoder::gpsTable() {
    expectOffset(QStringLiteral("GPS trigger table"), L::GpsTableAt, u16(L::DisplayTextsAt) + unsigned(L::DisplayTableSize));
    const int gps = int(u16(L::GpsTableAt));
    line(QStringLiteral("GPS triggers:"));
    for (int i = 0; i < g_ && has(gps + L::GpsEntrySize * i, L::GpsEntrySize); ++i) {
        const int at = gps + L::GpsEntrySize * i;
        const QString latitude = gpsAngle(i + 1, at + L::GpsLatitude, false);
        const QString longitude = gpsAngle(i + 1, at + L::GpsLongitude, true);
        const unsigned radius = u8(at + L::GpsRadius);
        const unsigned gflags = u8(at + L::GpsFlags);
        if (gflags != 0 && gflags != L::GpsFlagRepeat)
            problems_.add(QStringLiteral("GPS trigger %1 has the flags 0x%2 (only 0x80 is used).").arg(i + 1).arg(hex2(gflags)));
        const QString who = QStringLiteral("GPS trigger %1").arg(i + 1);
        line(QStringLiteral("  %1: %2, %3, within %4 half nm (%5 nm), %6, plays %7")
                 .arg(i + 1).arg(latitude, longitude).arg(radius).arg(QString::number(radius / 2.0))
                 .arg((gflags & L::GpsFlagRepeat) ? QStringLiteral("trigger every time") : QStringLiteral("trigger first time only"),
                      playReference(uint16_t(u16(at + L::GpsPlayReference)), who)));
    }
    const int end = gps + L::GpsEntrySize * g_;
    if (end != img_.size())
        problems_.add(QStringLiteral("The GPS trigger table ends at %1, but the image has %2 bytes.").arg(end).arg(img_.size()));
}

void Decoder::run() {
    if (header() && counts()) {
        nameTables();
        defaultLanguages();
        const int trackEnd = trackTables();
        const int speechEnd = speechFileTables(trackEnd);
        expectOffset(QStringLiteral("display text table"), L::DisplayTextsAt, unsigned(speechEnd));
        displayTexts();
        assignments();
        gpsTable();
    }
    problems_.finish();
}
}  // namespace

Description describeImage(const QByteArray& image) {
    Description d;
    Decoder(image, d).run();
    return d;
}

}  // namespace imagedecode
