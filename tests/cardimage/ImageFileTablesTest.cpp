// The track tables and speech file tables of the card image against a plain scan of the
// media items: for every table entry the first item of mediaItems (slot 0 included) whose
// kind matches and whose group and name equal the entry's texts exactly, 0xFFFF when none.
// The projects are those where a lookup by key could part from that scan: pairs held twice,
// names that differ in case, blanks or only after the sixteen characters the image keeps,
// empty and non-text names, kinds crossed.
#include "cardimage/CardImageBuilder.h"
#include "cardimage/ImageWriter.h"
#include "model/Project.h"
#include "model/RecordKinds.h"
#include "platform/FileSystem.h"
#include "support/TestCore.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

namespace L = imagelayout;

struct Card {
    QTemporaryDir dir;
    PosixFileSystem fs;
    Project p;
    CardSettings s;

    Card() {
        p.resetToStartup();
        p.workDir = dir.filePath(QStringLiteral("work"));
    }
    void languages(const QStringList& ls) { for (const QString& l : ls) p.lstLangs.addItem(l); }
    void titles(const QStringList& ts) { for (const QString& t : ts) p.lstSpTitles.addItem(t); }
    void list(const QString& name, const QStringList& tracks) { addMusicList(p, name, tracks); }
    CardRecord& item(const char* kind, const CardValue& group, const CardValue& name, const QString& file = {}) {
        CardRecord r;
        r.kind = CardValue(kind);
        r.group = group;
        r.name = name;
        if (!file.isEmpty()) r.value = CardValue(dir.filePath(file));
        p.mediaItems.push_back(r);
        return p.mediaItems.back();
    }
    QByteArray image() {
        CardImageBuilder b(p, ImageBuildOutputs::of(p), s, fs);
        b.numberFiles();
        return b.layoutImage(0x1234);
    }
};

unsigned word(const QByteArray& b, int at) { return unsigned(uchar(b[at])) << 8 | uchar(b[at + 1]); }

unsigned scannedReference(const Project& p, bool (*isKind)(const CardRecord&), const QString& group, const QString& name) {
    for (const CardRecord& it : p.mediaItems)
        if (isKind(it) && it.group == group && it.name == name) return CardImageBuilder::fileReference(it);
    return L::Nothing;
}

// The bytes from the first track block to the end of the last speech file table, and the
// offsets of the placeholder language's table and of each language's table, made by the scan.
struct Tables {
    QByteArray bytes;
    std::vector<int> offsets;
};
Tables scannedTables(const Project& p, int start) {
    Tables t;
    auto put16 = [&](unsigned v) { t.bytes.append(char(v >> 8 & 0xFF)).append(char(v & 0xFF)); };
    for (const QString& list : p.lstMuList.rows()) {
        size_t k = 0;
        while (k < p.muListNames.size() && p.muListNames[k] != list) ++k;
        const ListBox& tracks = p.lstMuTrack(int(k));
        put16(unsigned(tracks.count() + L::TrackPlaceholders));
        for (int e = 0; e < L::TrackPlaceholders; ++e) {
            t.bytes.append(L::Placeholder16);
            put16(L::Nothing);
        }
        for (const QString& track : tracks.rows()) {
            t.bytes.append(fixedText(track, L::NameWidth));
            put16(scannedReference(p, records::isMusic, list, track));
        }
    }
    t.offsets.push_back(start + int(t.bytes.size()));
    for (int s = 0; s <= p.lstSpTitles.count(); ++s) put16(L::Nothing);
    for (const QString& lang : p.lstLangs.rows()) {
        t.offsets.push_back(start + int(t.bytes.size()));
        put16(L::Nothing);
        for (const QString& title : p.lstSpTitles.rows()) put16(scannedReference(p, records::isSpeech, lang, title));
    }
    return t;
}

// The image's tables and their offsets are those of the scan, byte for byte.
void expectTablesOfTheScan(Card& c, const char* what) {
    SCOPED_TRACE(what);
    const QByteArray image = c.image();
    const int start = int(word(image, L::TrackTablesAt));
    const int end = int(word(image, L::DisplayTextsAt));
    const Tables t = scannedTables(c.p, start);
    EXPECT_EQ(image.mid(start, end - start).toHex(' '), t.bytes.toHex(' '));
    ASSERT_EQ(t.offsets.size(), size_t(c.p.lstLangs.count() + 1));
    EXPECT_EQ(int(word(image, L::SpeechFiles0At)), t.offsets[0]);
    for (int j = 0; j < c.p.lstLangs.count(); ++j) EXPECT_EQ(int(word(image, L::speechFilesAt(j + 1))), t.offsets[size_t(j + 1)]);
}

QString s(const char* text) { return QString::fromUtf8(text); }
CardValue v(const char* text) { return CardValue(QString::fromUtf8(text)); }

TEST(ImageFileTables, EveryEntryIsTheFirstItemTheScanFinds) {
    using Setup = std::function<void(Card&)>;
    const struct { const char* what; Setup setup; } cases[] = {
        {"a speech pair held twice, the first without a file", [](Card& c) {
             c.languages({s("English"), s("Deutsch")});
             c.titles({s("Welcome"), s("Bye")});
             c.item("speech", v("English"), v("Welcome"));
             c.item("speech", v("English"), v("Welcome"), s("welcome.mp3")).loudVolume = -1;
             c.item("speech", v("Deutsch"), v("Bye"), s("bye.mp3")).endlessLoop = -1;
             c.item("speech", v("Deutsch"), v("Bye"), s("tschuess.mp3")).cancelOnInt = -1;
         }},
        {"a track held twice, the first with a file that is not there", [](Card& c) {
             c.list(s("Rock"), {s("Song A"), s("Song B")});
             c.item("music", v("Rock"), v("Song A"), s("nowhere/a.mp3"));
             c.item("music", v("Rock"), v("Song B"), s("b.mp3"));
             c.item("music", v("Rock"), v("Song A"), s("a.mp3")).loudVolume = -1;
         }},
        {"pairs held three times, speech and music interleaved", [](Card& c) {
             c.languages({s("EN"), s("FR")});
             c.titles({s("T1"), s("T2")});
             c.list(s("Jazz"), {s("T1"), s("T2")});
             for (int round = 0; round < 3; ++round) {
                 c.item("music", v("Jazz"), v("T2")).loudVolume = round ? -1 : 0;
                 c.item("speech", v("FR"), v("T1")).endlessLoop = round ? -1 : 0;
                 c.item("speech", v("EN"), v("T2")).cancelOnInt = round ? -1 : 0;
                 c.item("music", v("Jazz"), v("T1"));
             }
         }},
        {"names and groups that differ only in case", [](Card& c) {
             c.languages({s("English"), s("english")});
             c.titles({s("Welcome"), s("WELCOME")});
             c.list(s("Rock"), {s("song"), s("Song")});
             c.list(s("rock"), {s("Song")});
             c.item("speech", v("english"), v("Welcome"));
             c.item("speech", v("English"), v("welcome"));
             c.item("speech", v("English"), v("WELCOME"));
             c.item("music", v("rock"), v("Song"));
             c.item("music", v("Rock"), v("SONG"));
             c.item("music", v("Rock"), v("Song"));
         }},
        {"names with blanks before or after", [](Card& c) {
             c.languages({s("English"), s("English ")});
             c.titles({s("Welcome"), s("Welcome "), s(" Welcome")});
             c.list(s("Rock"), {s("Song"), s("Song  ")});
             c.item("speech", v("English"), v("Welcome "));
             c.item("speech", v("English "), v("Welcome"));
             c.item("speech", v(" English"), v(" Welcome"));
             c.item("speech", v("English"), v("Welcome\t"));
             c.item("music", v("Rock "), v("Song"));
             c.item("music", v("Rock"), v("Song "));
             c.item("music", v("Rock"), v("Song  "));
         }},
        {"names equal in the sixteen characters the image keeps", [](Card& c) {
             c.languages({s("Englisch und mehr"), s("Englisch und meh")});
             c.titles({s("A long speech title one"), s("A long speech title two")});
             c.list(s("A long music list one"), {s("A long track name one"), s("A long track name two")});
             c.item("speech", v("Englisch und mehr"), v("A long speech title two"));
             c.item("speech", v("Englisch und meh"), v("A long speech title one"));
             c.item("speech", v("Englisch und mehr"), v("A long speech title"));
             c.item("music", v("A long music list one"), v("A long track name two"));
             c.item("music", v("A long music list"), v("A long track name one"));
         }},
        {"empty names, groups and values", [](Card& c) {
             c.languages({QString(), s("EN")});
             c.titles({QString(), s("T")});
             c.list(QString(), {QString(), s("x")});
             c.list(s("L"), {QString()});
             c.item("speech", CardValue(), CardValue());  // an empty value equals ""
             c.item("speech", v(""), v(""), s("second.mp3"));
             c.item("speech", v("EN"), CardValue());
             c.item("speech", CardValue(), v("T"));
             c.item("music", v("L"), CardValue());
             c.item("music", CardValue(), CardValue());
         }},
        {"names that are numbers or booleans", [](Card& c) {
             c.languages({s("1"), s("True")});
             c.titles({s("7"), s("False"), s("007")});
             c.list(s("-3"), {s("5"), s("True")});
             c.item("speech", CardValue::integer(1), CardValue::integer(7));
             c.item("speech", v("1"), v("7"), s("text.mp3"));
             c.item("speech", CardValue::boolean(true), CardValue::boolean(false));
             c.item("speech", v("1"), v("007"));
             c.item("music", CardValue::integer(-3), CardValue::integer(5));
             c.item("music", v("-3"), CardValue::boolean(true));
         }},
        {"characters that look alike", [](Card& c) {
             c.languages({s("Fran\u00e7ais")});
             c.titles({s("Caf\u00e9"), s("Cafe\u0301"), s("Stra\u00dfe")});
             c.list(s("\u00c9t\u00e9"), {s("No\u00ebl"), s("\u2603")});
             c.item("speech", v("Franc\u0327ais"), v("Caf\u00e9"));
             c.item("speech", v("Fran\u00e7ais"), v("Cafe\u0301"));
             c.item("speech", v("Fran\u00e7ais"), v("Strasse"));
             c.item("music", v("\u00c9t\u00e9"), v("\u2603"));
             c.item("music", v("E\u0301te\u0301"), v("No\u00ebl"));
         }},
        {"kinds crossed", [](Card& c) {
             c.languages({s("Rock")});
             c.titles({s("Song")});
             c.list(s("Rock"), {s("Song")});
             c.item("Speech", v("Rock"), v("Song"));
             c.item("MUSIC", v("Rock"), v("Song"));
             c.item("gpsTrigger", v("Rock"), v("Song"));
             c.item("", v("Rock"), v("Song"));
             c.item("music", v("Rock"), v("Song")).loudVolume = -1;
             c.item("speech", v("Rock"), v("Song")).endlessLoop = -1;
         }},
        {"the filler slot holding an item", [](Card& c) {
             c.languages({s("EN")});
             c.titles({s("T")});
             c.list(s("L"), {s("t")});
             c.p.mediaItems[0].kind = CardValue("speech");
             c.p.mediaItems[0].group = v("EN");
             c.p.mediaItems[0].name = v("T");
             c.item("speech", v("EN"), v("T"), s("t.mp3")).loudVolume = -1;
             c.item("music", v("L"), v("t"));
         }},
        {"a speech title without a file in one language", [](Card& c) {
             c.languages({s("EN"), s("DE"), s("FR")});
             c.titles({s("Hello"), s("Goodbye")});
             for (const char* l : {"EN", "DE", "FR"})
                 for (const char* t : {"Hello", "Goodbye"})
                     if (QByteArray(l) != "DE" || QByteArray(t) != "Goodbye") c.item("speech", v(l), v(t), s(t));
         }},
        {"titles, languages, lists and tracks held twice", [](Card& c) {
             c.languages({s("EN"), s("EN")});
             c.titles({s("T"), s("U"), s("T")});
             c.list(s("Rock"), {s("a"), s("a"), s("b")});
             c.list(s("Rock"), {s("b")});
             c.item("speech", v("EN"), v("U"));
             c.item("speech", v("EN"), v("T"));
             c.item("music", v("Rock"), v("b"));
             c.item("music", v("Rock"), v("a"));
         }},
        {"a pair's first item after items of every other pair", [](Card& c) {
             QStringList ts;
             for (int i = 0; i < 40; ++i) ts << QStringLiteral("T%1").arg(i);
             c.languages({s("EN")});
             c.titles(ts);
             c.list(s("L"), ts);
             for (int i = 39; i >= 0; --i) {
                 c.item("speech", v("EN"), CardValue(ts[i]));
                 c.item("music", v("L"), CardValue(ts[39 - i]));
             }
             c.item("speech", v("EN"), v("T0")).loudVolume = -1;
             c.item("music", v("L"), v("T39")).loudVolume = -1;
         }},
    };
    for (const auto& k : cases) {
        Card c;
        k.setup(c);
        expectTablesOfTheScan(c, k.what);
    }
}

// Projects drawn from few names with their near twins, many pairs held several times, in
// a fixed order of draws.
TEST(ImageFileTables, DrawnProjectsGiveTheTablesOfTheScan) {
    const QStringList names = {s("A"), s("a"), s("A "), s(" A"), QString(), s("B"), s("b"), s("7"), s("True"), s("\u00c4")};
    const char* const kinds[] = {"speech", "music", "Speech", "", "gpsTrigger"};
    std::mt19937 gen(18);
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(gen)); };
    for (int round = 0; round < 40; ++round) {
        Card c;
        const int langs = 1 + pick(6), titles = pick(8), lists = pick(6);
        for (int i = 0; i < langs; ++i) c.p.lstLangs.addItem(names[pick(int(names.size()))]);
        for (int i = 0; i < titles; ++i) c.p.lstSpTitles.addItem(names[pick(int(names.size()))]);
        for (int i = 0; i < lists; ++i) {
            QStringList tracks;
            for (int t = pick(8); t > 0; --t) tracks << names[pick(int(names.size()))];
            c.list(names[pick(int(names.size()))], tracks);
        }
        for (int i = pick(120); i > 0; --i) {
            CardRecord& r = c.item(kinds[pick(5)], CardValue(names[pick(int(names.size()))]), CardValue(names[pick(int(names.size()))]),
                                   pick(3) ? s("f.mp3") : QString());
            r.loudVolume = int16_t(-pick(2));
            r.endlessLoop = int16_t(-pick(2));
            r.cancelOnInt = int16_t(-pick(2));
        }
        expectTablesOfTheScan(c, qPrintable(QStringLiteral("drawn project %1").arg(round)));
    }
}

// A build that stops inside the tables stops at the same entry with the same error and
// stage, and names the same list.
TEST(ImageFileTables, RefusalsInsideTheTables) {
    using Setup = std::function<void(Card&)>;
    const QString tooLarge = QStringLiteral(
        "The card settings would take more than the 32766 bytes the player can read.  "
        "Remove speech titles, languages, music lists, music tracks or GPS triggers to make them smaller.");
    const struct { const char* what; int number; int stage; QString description; Setup setup; } cases[] = {
        {"a list without its tracks after a list with items", 529, 210,
         QStringLiteral("The music list \"Ghost\" has no list of tracks in the card project.  "
                        "Remove the music list and add it again with its tracks."),
         [](Card& c) {
             c.list(s("Rock"), {s("a")});
             c.item("music", v("Rock"), v("a"));
             c.item("music", v("Ghost"), v("a"));
             c.p.lstMuList.addItem(s("Ghost"));
         }},
        {"track tables past the largest image", 527, 210, tooLarge, [](Card& c) {
             QStringList tracks;
             for (int i = 0; i < 1900; ++i) tracks << QStringLiteral("t%1").arg(i);
             c.list(s("Long"), tracks);
             for (int i = 0; i < 1900; ++i) c.item("music", v("Long"), CardValue(tracks[i]));
         }},
        {"speech file tables past the largest image", 527, 212, tooLarge, [](Card& c) {
             QStringList langs, titles;
             for (int i = 0; i < 16; ++i) langs << QStringLiteral("L%1").arg(i);
             for (int i = 0; i < 700; ++i) titles << QStringLiteral("T%1").arg(i);
             c.languages(langs);
             c.titles(titles);
             for (const QString& l : langs)
                 for (int i = 0; i < 700; i += 3) c.item("speech", CardValue(l), CardValue(titles[i]));
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Card c;
        k.setup(c);
        try {
            c.image();
            ADD_FAILURE() << "no refusal";
        } catch (const CardCreationError& e) {
            EXPECT_EQ(e.number(), k.number);
            EXPECT_EQ(e.description(), k.description);
            EXPECT_EQ(c.p.errorStage.toInt(), k.stage);
        }
    }
}

}  // namespace
