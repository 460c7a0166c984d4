// The card settings image: layout byte for byte, references, GPS entries, refusals.
#include "cardimage/CardImageBuilder.h"
#include "cardfile/CardFileCommands.h"
#include "cardimage/ImageDecoder.h"
#include "form/Core.h"
#include "platform/FileSystem.h"
#include "support/TestCore.h"
#include "triggers/SetupControls.h"
#include "triggers/SystemTextForm.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A project and its settings made directly, without a window.
struct Card {
    QTemporaryDir dir;
    PosixFileSystem fs;
    Project p;
    CardSettings s = startUpCardSettings();

    Card() {
        p.resetToStartup();
        p.workDir = path(QStringLiteral("work"));
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QString makeFile(const QString& name) const {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        return path(name);
    }
    CardImageBuilder builder() { return CardImageBuilder(p, ImageBuildOutputs::of(p), s, fs); }

    void language(const QString& l) { p.lstLangs.addItem(l); }
    void title(const QString& t) { p.lstSpTitles.addItem(t); }
    int list(const QString& name, const QStringList& tracks = {}) { return addMusicList(p, name, tracks); }
    CardRecord& item(const char* kind, const QString& name, const QString& group) {
        CardRecord r;
        r.kind = CardValue(kind);
        r.name = CardValue(name);
        r.group = CardValue(group);
        r.value = CardValue(QStringLiteral("/music/") + name + QStringLiteral(".mp3"));
        p.mediaItems.push_back(r);
        return p.mediaItems.back();
    }
    void defaultLanguage(const QString& l) {
        CardRecord r;
        r.kind = CardValue("lstDefaultLangs");
        r.group = CardValue(l);
        p.defaultLangs.push_back(r);
    }
    void trigger(int t, const char* value, const QString& group, const QString& name) {
        p.triggers[size_t(t)].value = CardValue(value);
        p.triggers[size_t(t)].group = CardValue(group);
        p.triggers[size_t(t)].name = CardValue(name);
    }
    CardRecord& gps(const QString& group, const QString& name, const QString& pos, const QString& tag) {
        return addGpsTrigger(p, group, name, pos, tag);
    }
    QByteArray image(uint16_t id = 0) {
        CardImageBuilder b = builder();
        b.numberFiles();
        return b.layoutImage(id);
    }
};

// The expected image, written field by field at the offsets the player reads.
struct Expected {
    QByteArray b;
    explicit Expected(int size) : b(size, '\0') {}
    void u8(int off, unsigned v) { b[off] = char(v); }
    void u16(int off, unsigned v) { b[off] = char(v >> 8); b[off + 1] = char(v & 0xFF); }
    void text(int off, const char* s, int width) {
        QByteArray t = QByteArray(s).leftJustified(width, ' ', true);
        for (int i = 0; i < width; ++i) b[off + i] = t[i];
    }
    void displayTexts(int off) {
        const QStringList& texts = SystemTextForm::originalTexts();
        for (int i = 0; i < 18; ++i) text(off + 16 * i, texts[i].toLatin1().constData(), 16);
    }
};

// One language, one speech title with its file, no music list, no GPS trigger.
void smallCard(Card& c) {
    c.language(QStringLiteral("English"));
    c.title(QStringLiteral("Welcome"));
    c.item("speech", QStringLiteral("Welcome"), QStringLiteral("English"));
    c.defaultLanguage(QStringLiteral("English"));
    c.s.cardTitle2 = QStringLiteral("Line two");
}

void smallHeader(Expected& e) {
    e.u16(0, 0x1234);
    e.u16(2, 0x0001);
    e.u8(4, 0xFF);
    e.text(5, "", 15);
    e.text(20, "Line two", 16);
    e.u16(36, 0xFFFF);
    e.u8(38, 0x80);
    e.u16(64, 144);
    e.u16(66, 160);
    e.u16(68, 192);
    e.u8(106, 1);
    e.u16(107, 1);
    for (int t = 0; t < 7; ++t) e.u16(112 + 2 * t, 0xFFFF);
    e.text(144, "Invalid ", 8);
    e.text(152, "English", 8);
    e.text(160, "Invalid Data    ", 16);
    e.text(176, "Welcome", 16);
    e.text(192, "Invalid Data    ", 16);
}

TEST(CardImage, OneLanguageOneTitleIs504BytesByteForByte) {
    Card c;
    smallCard(c);
    Expected e(504);
    smallHeader(e);
    e.u16(70, 208);
    e.u16(72, 208);
    e.u16(74, 212);
    e.u8(109, 0);
    e.u16(110, 216);
    e.u16(126, 504);
    e.u8(128, 0);
    e.u16(208, 0xFFFF); e.u16(210, 0xFFFF);
    e.u16(212, 0xFFFF); e.u16(214, 0x2001);
    e.displayTexts(216);
    EXPECT_EQ(c.image(0x1234).toHex(' '), e.b.toHex(' '));
}

TEST(CardImage, OneMusicListWithTwoTracksAdds90BytesTo594) {
    Card c;
    smallCard(c);
    c.list(QStringLiteral("Rock"), {QStringLiteral("Song A"), QStringLiteral("Song B")});
    CardRecord& a = c.item("music", QStringLiteral("Song A"), QStringLiteral("Rock"));
    a.loudVolume = -1;
    // Assignments live in the header and leave the size alone.
    c.trigger(0, "speech", QString(), QStringLiteral("Welcome"));
    c.trigger(1, "music", QStringLiteral("Rock"), QStringLiteral("<Play Full List>"));
    c.trigger(2, "music", QStringLiteral("Rock"), QStringLiteral("Song B"));
    c.trigger(3, "music", QStringLiteral("<Continuous Mix>"), QString());
    c.p.powerUp.kind = CardValue("music");
    c.p.powerUp.group = CardValue("Rock");
    c.p.powerUp.name = CardValue("Song A");
    c.s.jogMode = true;
    c.s.playIntChime = true;

    Expected e(594);
    smallHeader(e);
    e.u16(36, 0x0202);
    e.u8(38, 0x80 | 0x40 | 0x01);
    e.u16(70, 224);
    e.u16(72, 298);
    e.u16(74, 302);
    e.u8(109, 1);
    e.u16(110, 306);
    e.u16(112, 0xFE01);
    e.u16(114, 0x0201);
    e.u16(116, 0x0203);
    e.u16(118, 0x0000);
    e.u16(126, 594);
    e.text(208, "Rock", 16);
    e.u16(224, 4);
    e.text(226, "Invalid Data    ", 16); e.u16(242, 0xFFFF);
    e.text(244, "Invalid Data    ", 16); e.u16(260, 0xFFFF);
    e.text(262, "Song A", 16); e.u16(278, 0x8002);
    e.text(280, "Song B", 16); e.u16(296, 0xFFFF);
    e.u16(298, 0xFFFF); e.u16(300, 0xFFFF);
    e.u16(302, 0xFFFF); e.u16(304, 0x2001);
    e.displayTexts(306);
    EXPECT_EQ(c.image(0x1234).toHex(' '), e.b.toHex(' '));
    EXPECT_EQ(c.p.filesCopied.toInt(), 2);
}

TEST(CardImage, TextFieldsAreCutPaddedAndWindows1252) {
    Card c;
    c.language(QStringLiteral("Nederlands"));               // 10 characters keep 8
    c.title(QStringLiteral("Caf\u00e9 \u20ac \u4e2d and a long tail"));  // é and € have bytes, 中 has none
    c.s.cardTitle1 = QStringLiteral("A title of twenty ch");
    c.s.displayTexts[3] = QString();
    // Control characters (C0, DEL, the C1 controls at the bytes the code page leaves undefined)
    // have no glyph on the player's display: the image shows them as '?'.
    c.s.displayTexts[4] = QStringLiteral("A\tB\u0001C\u007F\u0081\u0000 end");
    const QByteArray img = c.image();
    EXPECT_EQ(img.mid(152, 8), QByteArray("Nederlan"));
    EXPECT_EQ(img.mid(176, 16), QByteArray("Caf\xE9 \x80 ? and a l"));
    EXPECT_EQ(img.mid(4, 16), QByteArray("A title of twent"));
    EXPECT_EQ(img.mid(20, 16), QByteArray(1, char(0xFF)) + QByteArray(15, ' '));
    const int texts = (uint8_t(img[110]) << 8) | uint8_t(img[111]);
    EXPECT_EQ(img.mid(texts + 3 * 16, 16), QByteArray(16, ' '));
    EXPECT_EQ(img.mid(texts + 4 * 16, 16), QByteArray("A?B?C??? end    "));
}

TEST(CardImage, FilesAreNumberedInItemOrderAcrossKinds) {
    Card c;
    c.p.mediaItems[0].kind = CardValue("");
    c.item("speech", QStringLiteral("A"), QStringLiteral("English"));
    c.item("music", QStringLiteral("B"), QStringLiteral("Rock"));
    c.item("speech", QStringLiteral("C"), QStringLiteral("English"));
    c.image();
    EXPECT_EQ(c.p.mediaItems[0].tag, QString(4, QChar(0)));
    EXPECT_EQ(c.p.mediaItems[1].tag, QStringLiteral("0001"));
    EXPECT_EQ(c.p.mediaItems[2].tag, QStringLiteral("0002"));
    EXPECT_EQ(c.p.mediaItems[3].tag, QStringLiteral("0003"));
    EXPECT_EQ(c.p.filesCopied.toInt(), 3);
}

TEST(CardImage, PlayReferences) {
    Card c;
    for (const char* s : {"One", "Two", "Three"}) c.title(QString::fromLatin1(s));
    c.list(QStringLiteral("First"), {QStringLiteral("x")});
    c.list(QStringLiteral("Second"), {QStringLiteral("Opening"), QStringLiteral("Closing")});
    CardImageBuilder b = c.builder();
    const struct { const char* type; const char* list; const char* title; uint16_t ref; } cases[] = {
        {"speech", "", "One", 0xFE01},
        {"speech", "", "Three", 0xFE03},
        {"speech", "", "Missing", 0xFE04},        // one past the last title
        {"music", "Second", "<Play Full List>", 0x0401},
        {"music", "Second", "Opening", 0x0402},
        {"music", "Second", "Closing", 0x0403},
        {"music", "Second", "Missing", 0x0404},   // one past the last track
        {"music", "First", "x", 0x0202},
        {"music", "<Continuous Mix>", "", 0x0000},
    };
    for (const auto& k : cases) {
        const int16_t r = b.panelspec(QString::fromLatin1(k.type), QString::fromLatin1(k.list), QString::fromLatin1(k.title));
        EXPECT_EQ(uint16_t(r), k.ref) << k.type << " " << k.list << " " << k.title;
    }
    EXPECT_EQ(b.panelspec(QStringLiteral("speech"), {}, QStringLiteral("One")), -511);
}

TEST(CardImage, FileReferences) {
    const struct { const char* kind; const char* tag; int loop, cancel, loud; uint16_t ref; } cases[] = {
        {"speech", "0012", -1, 0, -1, 0xB00C},
        {"music", "0005", 0, -1, 0, 0x4005},
        {"music", "4095", -1, -1, -1, 0xDFFF},
        {"speech", "0001", 0, 0, 0, 0x2001},
    };
    for (const auto& k : cases) {
        CardRecord r;
        r.kind = CardValue(k.kind);
        r.setTag(QString::fromLatin1(k.tag));
        r.endlessLoop = int16_t(k.loop);
        r.cancelOnInt = int16_t(k.cancel);
        r.loudVolume = int16_t(k.loud);
        EXPECT_EQ(CardImageBuilder::fileReference(r), k.ref) << k.kind << " " << k.tag;
    }
}

TEST(CardImage, DefaultLanguageMaskAndEmptyAssignments) {
    Card c;
    for (const char* l : {"A", "B", "C"}) c.language(QString::fromLatin1(l));
    c.defaultLanguage(QStringLiteral("C"));
    c.defaultLanguage(QStringLiteral("A"));
    const QByteArray img = c.image();
    EXPECT_EQ(uint8_t(img[2]), 0x00);
    EXPECT_EQ(uint8_t(img[3]), 0x05);
    EXPECT_EQ(img.mid(36, 2), QByteArray(2, char(0xFF)));
    // Three languages: slots 74, 76, 78 set, 80..105 zero.
    EXPECT_NE(img.mid(78, 2), QByteArray(2, '\0'));
    EXPECT_EQ(img.mid(80, 26), QByteArray(26, '\0'));
}

TEST(CardImage, GpsEntryOfTheWorkedExample) {
    Card c;
    c.title(QStringLiteral("Harbour"));
    c.list(QStringLiteral("Rock"), {QStringLiteral("Song")});
    CardRecord& south = c.gps(QStringLiteral("!speech!"), QStringLiteral("Harbour"), QStringLiteral("05230.00000000.000"), QStringLiteral("002"));
    south.endlessLoop = -1;
    south.loudVolume = -1;
    CardRecord& cleared = c.gps(QStringLiteral("Rock"), QStringLiteral("Song"), QStringLiteral("00000.00000000.000"), QStringLiteral("001"));
    cleared.kind = CardValue("empty");
    CardRecord& east = c.gps(QStringLiteral("Rock"), QStringLiteral("Song"), QStringLiteral("04530.50000907.250"), QStringLiteral("200"));
    east.cancelOnInt = -1;
    const QByteArray img = c.image();
    const int table = (uint8_t(img[126]) << 8) | uint8_t(img[127]);
    EXPECT_EQ(uint8_t(img[128]), 2);  // the cleared one is neither counted nor written
    ASSERT_EQ(img.size(), table + 40);
    EXPECT_EQ(img.mid(table, 8), QByteArray("-0.91630"));
    EXPECT_EQ(img.mid(table + 8, 8), QByteArray("00.00000"));
    EXPECT_EQ(img.mid(table + 16, 4), QByteArray::fromHex("fe010280"));
    // 45 deg 30.5 min = 0.79427 rad; 9 deg 7.25 min = 0.15919 rad.
    EXPECT_EQ(img.mid(table + 20, 8), QByteArray("00.79427"));
    EXPECT_EQ(img.mid(table + 28, 8), QByteArray("-0.15919"));
    EXPECT_EQ(img.mid(table + 36, 4), QByteArray::fromHex("0202c800"));
}

TEST(CardImage, GpsPositionsAtThePoleAndTheDateLineAreKept) {
    Card c;
    c.title(QStringLiteral("T"));
    c.gps(QStringLiteral("!speech!"), QStringLiteral("T"), QStringLiteral("08960.00018000.000"), QStringLiteral("001"));
    const QByteArray img = c.image(1);
    EXPECT_EQ(img.right(20).left(16), QByteArray("01.5708003.14159"));
    const auto d = imagedecode::describeImage(img);
    EXPECT_TRUE(d.problems.isEmpty()) << d.problems.join(QLatin1Char('\n')).toStdString();
}

TEST(CardImage, GpsTextDoesNotFollowTheLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German));
    Card c;
    c.title(QStringLiteral("T"));
    c.gps(QStringLiteral("!speech!"), QStringLiteral("T"), QStringLiteral("05230.00000000.000"), QStringLiteral("001"));
    const QByteArray img = c.image();
    QLocale::setDefault(saved);
    EXPECT_EQ(img.right(20).left(8), QByteArray("00.91630"));
}

// Positions that are not the 18 characters of the layout (as older versions stored them for
// an empty box, or as other programs write them) would be cut at the wrong places and reach
// the card as another position: each is refused, naming the trigger.
TEST(CardImage, GpsPositionsOutsideTheLayoutAreRefused) {
    const struct { const char* pos; const char* says; } cases[] = {
        {"05.00000907.250", "15 characters long"},           // latitude degrees empty
        {"00000907.250", "12 characters long"},              // latitude minutes empty
        {"00005.00007.250", "15 characters long"},           // longitude degrees empty
        {"00005.000009", "12 characters long"},              // longitude minutes empty
        {"", "0 characters long"},                           // every box empty
        {"04530.50000907.2500", "19 characters long"},
        {" 4530.50000907.250", "whose degrees of latitude are not a number written as 000"},
        {"045305.0000907.250", "whose minutes of latitude are not a number written as 00.000"},
        {"04530.500+0907.250", "whose degrees of longitude are not a number written as 000"},
        {"04530.500009 7.250", "whose minutes of longitude are not a number written as 00.000"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.pos);
        Card c;
        c.title(QStringLiteral("Harbour"));
        c.gps(QStringLiteral("!speech!"), QStringLiteral("Harbour"), QString::fromLatin1(k.pos), QStringLiteral("002"));
        CardImageBuilder b = c.builder();
        try {
            b.buildCardImage();
            ADD_FAILURE() << "no error";
        } catch (const CardCreationError& e) {
            EXPECT_EQ(e.number(), 526);
            EXPECT_EQ(c.p.errorStage.toInt(), 214);
            const QString d = e.description();
            EXPECT_TRUE(d.startsWith(QStringLiteral("The GPS trigger of \"Harbour\" has the position \"%1\", ").arg(QString::fromLatin1(k.pos))))
                << d.toStdString();
            EXPECT_TRUE(d.contains(QLatin1String(k.says))) << d.toStdString();
        }
        EXPECT_FALSE(QFile::exists(b.binPath()));
    }
}

TEST(CardImage, TwoBuildsDifferOnlyInTheIdentifierAndStayPrivate) {
    Card c;
    smallCard(c);
    CardImageBuilder b = c.builder();
    b.buildCardImage();
    const QByteArray first = fileBytes(b.binPath());
    const QByteArray firstHex = fileBytes(b.hexPath());
    b.buildCardImage();
    QByteArray second = fileBytes(b.binPath());
    // Two draws clash once in 65,535 builds; a third build makes a clash here negligible.
    if (second.left(2) == first.left(2)) {
        b.buildCardImage();
        second = fileBytes(b.binPath());
    }
    ASSERT_EQ(first.size(), 504);
    ASSERT_EQ(second.size(), 504);
    EXPECT_EQ(first.mid(2), second.mid(2));
    EXPECT_NE(first.left(2), second.left(2));
    EXPECT_NE(first.left(2), QByteArray(2, '\0'));
    EXPECT_TRUE(firstHex.startsWith("S" + first.left(2).toHex().toUpper() + "020\r\n"));
    EXPECT_EQ(c.p.errorStage.toInt(), 214);

    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(c.p.workDir).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(b.binPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(b.hexPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Each refusal: its number, the program as source, the stage, and no image left behind.
TEST(CardImage, RefusalsInsteadOfCorruptImages) {
    using Setup = std::function<void(Card&)>;
    // mentions: the assignment that the description names.
    const struct { const char* what; int number; int stage; Setup setup; const char* mentions = nullptr; } cases[] = {
        {"17 languages", 520, 205, [](Card& c) { for (int i = 0; i < 17; ++i) c.language(QStringLiteral("L%1").arg(i)); }},
        {"4096 files", 521, 203, [](Card& c) { for (int i = 0; i < 4096; ++i) c.item("music", QStringLiteral("t%1").arg(i), QStringLiteral("R")); }},
        {"music list 64 played", 522, 213, [](Card& c) {
             for (int i = 1; i <= 64; ++i) c.list(QStringLiteral("List %1").arg(i));
             c.trigger(4, "music", QStringLiteral("List 64"), QStringLiteral("<Play Full List>"));
         }},
        {"speech title 511 played", 523, 207, [](Card& c) {
             for (int i = 1; i <= 511; ++i) c.title(QStringLiteral("T%1").arg(i));
             c.p.powerUp.kind = CardValue("speech");
             c.p.powerUp.name = CardValue("T511");
         }},
        {"track 511 played", 524, 214, [](Card& c) {
             QStringList tracks;
             for (int i = 1; i <= 511; ++i) tracks << QStringLiteral("t%1").arg(i);
             c.list(QStringLiteral("Long"), tracks);
             c.gps(QStringLiteral("Long"), QStringLiteral("t511"), QStringLiteral("05230.00000000.000"), QStringLiteral("001"));
         }},
        {"GPS radius 256", 525, 214, [](Card& c) {
             c.title(QStringLiteral("T"));
             c.gps(QStringLiteral("!speech!"), QStringLiteral("T"), QStringLiteral("05230.00000000.000"), QStringLiteral("256"));
         }},
        {"GPS position not numeric", 526, 214, [](Card& c) {
             c.title(QStringLiteral("T"));
             c.gps(QStringLiteral("!speech!"), QStringLiteral("T"), QStringLiteral("05230.0x000000.000"), QStringLiteral("001"));
         }},
        {"GPS latitude beyond the pole", 534, 214, [](Card& c) {
             c.title(QStringLiteral("T"));
             c.gps(QStringLiteral("!speech!"), QStringLiteral("T"), QStringLiteral("08960.00100000.000"), QStringLiteral("001"));
         }, "The GPS trigger of \"T\" has the position \"08960.00100000.000\", whose latitude"},
        {"GPS longitude beyond 180 degrees", 534, 214, [](Card& c) {
             c.title(QStringLiteral("T"));
             c.gps(QStringLiteral("!speech!"), QStringLiteral("T"), QStringLiteral("00000.00099900.000"), QStringLiteral("001"));
         }, "The GPS trigger of \"T\" has the position \"00000.00099900.000\", whose longitude"},
        {"GPS position too short", 526, 214, [](Card& c) {
             c.title(QStringLiteral("T"));
             c.gps(QStringLiteral("!speech!"), QStringLiteral("T"), QStringLiteral("05230.000"), QStringLiteral("001"));
         }},
        {"image over 32766 bytes", 527, 209, [](Card& c) { for (int i = 0; i < 2100; ++i) c.title(QStringLiteral("T%1").arg(i)); }},
        {"256 music lists", 528, 212, [](Card& c) { for (int i = 0; i < 256; ++i) c.list(QStringLiteral("List %1").arg(i)); }},
        {"256 GPS triggers", 528, 213, [](Card& c) {
             c.title(QStringLiteral("T"));
             for (int i = 0; i < 256; ++i) c.gps(QStringLiteral("!speech!"), QStringLiteral("T"), QStringLiteral("05230.00000000.000"), QStringLiteral("001"));
         }},
        {"music list without track list", 529, 210, [](Card& c) { c.p.lstMuList.addItem(QStringLiteral("Stray")); }},
        // Play references that would point outside the image's tables.
        {"trigger plays a title not in the list", 531, 213, [](Card& c) {
             c.title(QStringLiteral("T"));
             c.trigger(2, "speech", QString(), QStringLiteral("Gone"));
         }, "Trigger 3 plays the speech title \"Gone\""},
        {"GPS plays a language and title as if a music list", 532, 214, [](Card& c) {
             c.language(QStringLiteral("EN"));
             c.title(QStringLiteral("T"));
             c.item("speech", QStringLiteral("T"), QStringLiteral("EN"));
             c.gps(QStringLiteral("EN"), QStringLiteral("T"), QStringLiteral("05230.00000000.000"), QStringLiteral("001"));
         }, "The GPS trigger of \"T\" of the music list \"EN\" plays the music list \"EN\""},
        {"power-up of no known kind and no names", 532, 207, [](Card& c) { c.p.powerUp.kind = CardValue("powerup"); },
         "The power-up assignment plays the music list \"\""},
        {"trigger plays a track beyond its list's block", 533, 213, [](Card& c) {
             c.list(QStringLiteral("A"), {QStringLiteral("t1")});
             c.item("music", QStringLiteral("t2"), QStringLiteral("A"));
             c.trigger(0, "music", QStringLiteral("A"), QStringLiteral("t2"));
         }, "Trigger 1 plays the track \"t2\" of the music list \"A\""},
    };
    for (const auto& k : cases) {
        Card c;
        k.setup(c);
        CardImageBuilder b = c.builder();
        // A result of an earlier build must not survive a refused one (numbering refusals
        // come before any file is touched).
        QDir().mkpath(c.p.workDir);
        for (const QString& path : {b.binPath(), b.hexPath()}) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write("old");
        }
        try {
            b.buildCardImage();
            ADD_FAILURE() << k.what << ": no error";
        } catch (const CardCreationError& e) {
            EXPECT_EQ(e.number(), k.number) << k.what;
            EXPECT_EQ(e.source(), QStringLiteral("ZEV300 Loadwise")) << k.what;
            EXPECT_GT(e.description().size(), 40) << k.what;
            EXPECT_EQ(c.p.errorStage.toInt(), k.stage) << k.what << ": " << e.description().toStdString();
            EXPECT_TRUE(e.messageText().startsWith(QStringLiteral("Error # %1 was generated by ZEV300 Loadwise\r").arg(k.number)));
            if (k.mentions) {
                EXPECT_TRUE(e.description().startsWith(QString::fromUtf8(k.mentions))) << e.description().toStdString();
            }
            if (k.number >= 531 && k.number <= 533) {
                EXPECT_TRUE(e.description().contains(QLatin1String("Assign it again"))) << e.description().toStdString();
            }
        }
        if (k.stage > 203) {
            EXPECT_FALSE(QFile::exists(b.binPath())) << k.what;
            EXPECT_FALSE(QFile::exists(b.hexPath())) << k.what;
        }
    }
}

TEST(CardImage, LastPlayableEntriesAreAccepted) {
    Card c;
    for (int i = 1; i <= 510; ++i) c.title(QStringLiteral("T%1").arg(i));
    QStringList tracks;
    for (int i = 1; i <= 510; ++i) tracks << QStringLiteral("t%1").arg(i);
    for (int i = 1; i <= 62; ++i) c.list(QStringLiteral("L%1").arg(i));
    c.list(QStringLiteral("L63"), tracks);
    c.trigger(0, "speech", QString(), QStringLiteral("T510"));
    c.trigger(1, "music", QStringLiteral("L63"), QStringLiteral("t509"));
    c.gps(QStringLiteral("L63"), QStringLiteral("t510"), QStringLiteral("05230.00000000.000"), QStringLiteral("255"));
    const QByteArray img = c.image();
    EXPECT_EQ(img.mid(112, 4), QByteArray::fromHex("fffe7ffe"));
    EXPECT_EQ(img.right(4), QByteArray::fromHex("7fff" "ff00"));  // entry 511 of the block; radius 255
}

// A work folder that is not a private folder of this user is never written into.
TEST(CardImage, WorkFolderThatIsNotAFolderOfOurOwnIsRefused) {
    const struct { const char* what; std::function<QString(Card&)> make; const char* says; } cases[] = {
        {"a file", [](Card& t) { return t.makeFile(QStringLiteral("notafolder")); }, "is not a folder of this user's own"},
        {"a link to a folder", [](Card& t) {
             QDir().mkpath(t.path(QStringLiteral("elsewhere")));
             QFile::link(t.path(QStringLiteral("elsewhere")), t.path(QStringLiteral("link")));
             return t.path(QStringLiteral("link"));
         }, "is not a folder of this user's own"},
        {"below a file", [](Card& t) { return t.makeFile(QStringLiteral("plain")) + QStringLiteral("/work"); }, "Not a directory"},
    };
    for (const auto& k : cases) {
        Card c;
        smallCard(c);
        c.p.workDir = k.make(c);
        CardImageBuilder b = c.builder();
        try {
            b.buildCardImage();
            ADD_FAILURE() << k.what << ": no error";
        } catch (const CardCreationError& e) {
            EXPECT_EQ(e.number(), 530) << k.what;
            EXPECT_EQ(c.p.errorStage.toInt(), 204) << k.what;
            EXPECT_TRUE(e.description().contains(c.p.workDir)) << k.what;
            EXPECT_TRUE(e.description().contains(QLatin1String(k.says))) << k.what << ": " << e.description().toStdString();
        }
        EXPECT_FALSE(QFile::exists(c.path(QStringLiteral("elsewhere/tmp.bin")))) << k.what;
    }
}

}  // namespace

namespace {
TEST(CardImage, DisplayTextsComeFromTheDialogEvenBeforeItWasLoaded) {
    TestCore t(QStringLiteral(":03.04 placeholder"), false);
    CardImageBuilder b = t->imageBuilder();
    b.numberFiles();
    const QByteArray img = b.layoutImage(1);
    ASSERT_EQ(img.size(), 144 + 8 + 16 + 16 + 2 + 288);
    EXPECT_EQ(img.mid(186, 16), QByteArray("=Speech=  (Play)"));
    EXPECT_EQ(img.right(16), QByteArray("(Please Wait...)"));
}
}  // namespace

namespace {
// Card files found by fuzzing whose assignments reach the builder pointing at nothing: the
// image is built without them (once Open clears them) or refused at the step that writes them.
TEST(CardImage, ForgedCardFilesGiveNoImageThatPointsAtNothing) {
    const struct { const char* file; int number; int stage; } cases[] = {
        {"image-gps-speech-item-as-music-list-error529.crd3", 532, 214},
        {"image-powerup-odd-tag-dangling-0002.crd3", 532, 207},
        {"image-split-runs-trigger-dangling.crd3", 533, 213},
    };
    for (const auto& k : cases) {
        TestCore t;
        ASSERT_TRUE(t->cardFile->openPath(QStringLiteral(LW_FUZZ_CORPUS "/ImageBuilder/") + QLatin1String(k.file)).ok) << k.file;
        CardImageBuilder b = t->imageBuilder();
        try {
            b.numberFiles();
            const auto d = imagedecode::describeImage(b.layoutImage(1));
            EXPECT_FALSE(d.problems.join(QLatin1Char('\n')).contains(QLatin1String("not in the image")))
                << k.file << ": " << d.problems.join(QLatin1Char('\n')).toStdString();
        } catch (const CardCreationError& e) {
            EXPECT_EQ(e.number(), k.number) << k.file << ": " << e.description().toStdString();
            EXPECT_EQ(t.p().errorStage.toInt(), k.stage) << k.file;
        }
    }
}
}  // namespace
