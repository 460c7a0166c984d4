// The byte format of card files: values, records, the writer's record sequence and the
// reader's dispatch, on files spelled out byte by byte.
#include "CardBytes.h"
#include "cardfile/CardFileCodec.h"
#include "cardfile/CardFileCommands.h"
#include "cardfile/CardFileReader.h"
#include "cardfile/CardFileWriter.h"
#include "content/MediaFile.h"
#include "content/MusicContent.h"
#include "content/SpeechContent.h"
#include "model/Cp1252.h"
#include "support/TestCore.h"
#include "triggers/SystemTextForm.h"

#include <QBuffer>
#include <QSet>
#include <gtest/gtest.h>

using cardfile::appendRecord;
using cardfile::appendValue;

namespace {

QByteArray encoded(const CardRecord& r) {
    QByteArray out;
    EXPECT_TRUE(appendRecord(out, r));
    return out;
}

struct CardFileFormat : ::testing::Test {
    TestCore t;
    QString file = t.path(QStringLiteral("card.crd3"));

    QByteArray save() {
        EXPECT_TRUE(t->cardFile->savePath(file).ok);
        return fileBytes(file);
    }
    CardFileCommands::Result open(const QByteArray& bytes) {
        writeFile(file, bytes);
        return t->cardFile->openPath(file);
    }
    // Composes a small project through the editing operations.
    void compose() {
        auto& s = t.f().speech;
        for (const char* lang : {"EN", "DE"}) {
            s.txtNewLang.setText(QString::fromLatin1(lang));
            t->speech->buttAddLang_Click();
        }
        s.txtNewSpTitle.setText(QStringLiteral("Welcome"));
        t->speech->buttAddSpTitle_Click();
        t.p().lstSpTitles.setListIndex(0);
        t.p().lstLangs.setListIndex(0);
        t.dialogs.files.push_back(QStringLiteral("/cards/welcome_en.mp3"));
        t->speech->buttAddSpFile_Click();

        auto& m = t.f().music;
        m.txtNewMuList.setText(QStringLiteral("Jazz"));
        t->music->buttAddMuList_Click();
        m.txtNewMuTrack.setText(QStringLiteral("Blue"));
        t->music->buttAddMuTrack_Click();
        m.txtNewMuList.setText(QStringLiteral("No files"));
        t->music->buttAddMuList_Click();
        m.txtNewMuTrack.setText(QStringLiteral("Silent"));
        t->music->buttAddMuTrack_Click();
        t.p().lstMuList.setListIndex(0);
        t->music->shownTracks().setListIndex(0);
        t.dialogs.files.push_back(QStringLiteral("/cards/blue.mp3"));
        t->music->buttAddMuFile_Click();

        t.f().setup.txtCardTitle1.setText(QStringLiteral("HELLO"));
        t.f().Tabs.select(4);
        t.p().lstDefaultLangs.setSelected(1, true);
        t.f().setup.buttAdvancedSettings.click();
        t.f().systemText.txtSystemText[3].setText(QStringLiteral("Mix"));
        t.f().systemText.buttSystemTextSave.click();
        t.f().trig.chkJogMode.setChecked(true);
    }
};

TEST(CardFileCodec, TheExampleRecordByteForByte) {
    CardRecord r;
    r.kind = CardValue("lstLangs");
    r.value = CardValue("EN");
    const QByteArray expected = QByteArray::fromHex("08000800") + "lstLangs" + QByteArray::fromHex("0000" "0000" "08000200") +
                                "EN" + QByteArray::fromHex("000000000000" "00000000");
    EXPECT_EQ(encoded(r).toHex(' '), expected.toHex(' '));
}

TEST(CardFileCodec, ValuesOfEachType) {
    struct Case { CardValue v; const char* hex; };
    const Case cases[] = {
        {CardValue(), "0000"},
        {CardValue::integer(1), "02000100"},
        {CardValue::integer(-2), "0200feff"},
        {CardValue::boolean(true), "0b00ffff"},
        {CardValue::boolean(false), "0b000000"},
        {CardValue(""), "08000000"},
        {CardValue("A\xe2\x82\xac"), "08000200" "4180"},  // "A€": the euro sign is byte 0x80
        {CardValue("\xc5\x92"), "08000100" "8c"},         // Œ
        {CardValue("\xce\xa9"), "08000200" "cea9"},       // Ω is not in Windows-1252: UTF-8
        {CardValue("\xc3\x83\xc2\xa9"), "08000400" "c383c2a9"},  // "Ã©" would read back as "é": UTF-8
    };
    for (const Case& c : cases) {
        QByteArray out;
        ASSERT_TRUE(appendValue(out, c.v));
        EXPECT_EQ(out.toHex(), QByteArray(c.hex)) << c.v.toText().toStdString();
        // And back, with the same type and text.
        CardFileReader reader(out + QByteArray(16, '\0'));  // three empty values, attributes, tag
        CardRecord r;
        ASSERT_EQ(reader.next(r), CardFileReader::Status::Record);
        EXPECT_TRUE(r.kind.identical(c.v)) << c.hex;
    }
}

TEST(CardFileCodec, TextBytesReadAsUtf8OnlyWhenValidAndNotPlainAscii) {
    struct Case { QByteArray bytes; const char* text; bool utf8; };
    const Case cases[] = {
        {"abc", "abc", false},
        {QByteArray::fromHex("e9"), "\xc3\xa9", false},            // é in Windows-1252
        {QByteArray::fromHex("c3a9"), "\xc3\xa9", true},           // é in UTF-8
        {QByteArray::fromHex("80"), "\xe2\x82\xac", false},         // €
        {QByteArray::fromHex("c0af"), "\xc3\x80\xc2\xaf", false},  // overlong: not UTF-8
        {QByteArray::fromHex("eda080"), "\xc3\xad\xc2\xa0\xe2\x82\xac", false},  // surrogate: not UTF-8
        {QByteArray::fromHex("e282"), "\xc3\xa2\xe2\x80\x9a", false},  // cut sequence
        {QByteArray::fromHex("efbbbf424f4d"), "\xef\xbb\xbf" "BOM", true},  // a leading U+FEFF stays
        {QByteArray::fromHex("efbbbfefbbbf454e"), "\xef\xbb\xbf\xef\xbb\xbf" "EN", true},
    };
    for (const Case& c : cases) {
        bool utf8 = false;
        // Compared as UTF-8 bytes: a leading U+FEFF must survive the comparison too.
        EXPECT_EQ(cardfile::decodeText(c.bytes, &utf8).toUtf8(), QByteArray(c.text)) << c.bytes.toHex().constData();
        EXPECT_EQ(utf8, c.utf8) << c.bytes.toHex().constData();
    }
}

TEST(CardFileCodec, RecordsInARowReadAsWrittenFromBytesAndFromADevice) {
    // Fields that repeat the record before, or differ from it only in their type, their
    // encoding or one byte: each record reads as it was written.
    struct Field { CardValue v; bool utf8; };
    struct Row { Field kind, name, group, value; QByteArray tag; };
    const CardValue text5(QStringLiteral("5")), blank(QString(""));
    const Row rows[] = {
        {{CardValue("music"), false}, {CardValue("a"), false}, {CardValue("L"), false}, {CardValue("/a"), false}, "abcd"},
        {{CardValue("music"), false}, {CardValue("a"), false}, {CardValue("L"), false}, {CardValue("/a"), false}, "abcd"},
        {{CardValue("music"), false}, {CardValue("b"), false}, {CardValue("L"), false}, {CardValue::integer(5), false}, "abce"},
        {{CardValue("music"), false}, {CardValue("b"), false}, {CardValue("\xc3\xa9"), false}, {text5, false}, "abce"},
        {{CardValue("music"), false}, {CardValue("b"), false}, {CardValue("\xc3\xa9"), true}, {text5, false}, QByteArray(4, '\0')},
        {{CardValue("music"), false}, {CardValue("c"), false}, {CardValue("\xc3\xa9"), true}, {text5, false}, QByteArray(4, '\0')},
        {{CardValue("musiC"), false}, {blank, false}, {CardValue("\xc3\xa9"), false}, {CardValue(), false}, QByteArray(4, '\0')},
        {{CardValue("musiC"), false}, {CardValue(), false}, {CardValue("\xce\xa9"), true}, {blank, false}, "\x80   "},
    };
    CardBytes b;
    auto put = [&b](const Field& f) {
        if (f.v.isEmpty()) b.e();
        else if (!f.v.isText()) b.i(f.v.rawInt());
        else b.t(f.utf8 ? f.v.toText().toUtf8() : cp1252::encode(f.v.toText()));
    };
    for (const Row& r : rows) {
        for (const Field* f : {&r.kind, &r.name, &r.group, &r.value}) put(*f);
        b.attrs(1, 2, 3).tag(r.tag);
    }
    QBuffer device(&b.b);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    CardFileReader fromBytes(b.b), fromDevice(device, b.b.size());
    for (CardFileReader* reader : {&fromBytes, &fromDevice}) {
        SCOPED_TRACE(reader == &fromBytes ? "bytes" : "device");
        for (const Row& row : rows) {
            CardRecord r;
            ASSERT_EQ(reader->next(r), CardFileReader::Status::Record);
            const Field* want[4] = {&row.kind, &row.name, &row.group, &row.value};
            const CardValue* got[4] = {&r.kind, &r.name, &r.group, &r.value};
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_TRUE(got[i]->identical(want[i]->v)) << i << ": " << got[i]->toText().toStdString();
                EXPECT_EQ(reader->utf8Fields()[i], want[i]->utf8) << i;
            }
            EXPECT_EQ(r.tag, cp1252::decode(row.tag));
            EXPECT_EQ(r.loudVolume, 3);
        }
        CardRecord r;
        EXPECT_EQ(reader->next(r), CardFileReader::Status::End);
    }
}

TEST(CardFileCodec, TextLongerThan65535BytesIsRefused) {
    QByteArray out("x");
    EXPECT_TRUE(appendValue(out, CardValue(QString(65535, QLatin1Char('a')))));
    CardRecord r;
    r.kind = CardValue("speech");
    r.value = CardValue(QString(65536, QLatin1Char('b')));
    out = "x";
    const Outcome refused = appendRecord(out, r);
    EXPECT_FALSE(refused);
    EXPECT_EQ(out, QByteArray("x"));
    EXPECT_TRUE(refused.why.contains(QLatin1String("bbbb"))) << refused.why.toStdString();
}

TEST_F(CardFileFormat, GoldenFileOfAProjectMadeByEditing) {
    compose();
    CardBytes b;
    b.filler();
    b.t("lstSpTitles").e().e().t("Welcome").attrs(0, 0, 0).noTag();
    b.t("lstLangs").e().e().t("EN").attrs(0, 0, 0).noTag();
    b.t("lstLangs").e().e().t("DE").attrs(0, 0, 0).noTag();
    b.filler();
    b.t("lstDefaultLangs").e().t("DE").e().attrs(0, 0, 0).noTag();
    originalTexts(b, 3, "Mix");
    setupRecords(b, "HELLO", true, false);
    b.t("speech").t("Welcome").t("EN").t("/cards/welcome_en.mp3").attrs(0, -1, 0).noTag();
    b.t("music").t("Blue").t("Jazz").t("/cards/blue.mp3").attrs(0, -1, 0).noTag();
    startupTriggers(b);
    EXPECT_EQ(save().toHex(' '), b.b.toHex(' '));
    EXPECT_FALSE(t.p().changed);
}

// The writer on a project and settings made without a window: the setup records are the
// settings, everything else the project's records.
TEST(CardFileWriter, AProjectAndSettingsWithoutAWindow) {
    Project p;
    p.resetToStartup();
    p.lstLangs.addItem(QStringLiteral("EN"));
    for (int i = 0; i < CardSettings::DisplayTextCount; ++i) {
        CardRecord& r = p.systemTexts[size_t(i)];
        r.kind = CardValue("stext");
        r.group = CardValue(i == 3 ? QStringLiteral("Mix") : SystemTextForm::originalTexts()[i]);
        r.name = CardValue::integer(int16_t(i));
    }
    addMusicList(p, QStringLiteral("Jazz"), {QStringLiteral("Blue")});
    CardRecord item;
    item.kind = CardValue("music");
    item.name = CardValue("Blue");
    item.group = CardValue("Jazz");
    item.value = CardValue("/cards/blue.mp3");
    p.mediaItems.push_back(item);
    p.powerUp.kind = CardValue("music");
    p.powerUp.group = CardValue("Jazz");
    p.powerUp.name = CardValue("Blue");

    CardSettings s;
    s.cardTitle1 = QStringLiteral("ONE");
    s.cardTitle2 = QStringLiteral("TWO");
    s.chimeOnce = true;
    s.playIntChime = true;
    s.chimeFile = QStringLiteral("bell.mp3");
    s.jogMode = true;
    s.displayTexts[0] = QStringLiteral("not in the file");  // the file's texts are the records

    CardBytes b;
    b.filler();
    b.t("lstLangs").e().e().t("EN").attrs(0, 0, 0).noTag();
    b.filler();
    originalTexts(b, 3, "Mix");
    auto setup = [&](const char* key) -> CardBytes& { return b.t("setup").e().t(key); };
    setup("title1").t("ONE").attrs(0, 0, 0).noTag();
    setup("title2").t("TWO").attrs(0, 0, 0).noTag();
    setup("chimealways").bo(false).attrs(0, 0, 0).noTag();
    setup("chimeonce").bo(true).attrs(0, 0, 0).noTag();
    setup("extchime").bo(false).attrs(0, 0, 0).noTag();
    setup("intchime").bo(true).attrs(0, 0, 0).noTag();
    setup("disablechime").bo(false).attrs(0, 0, 0).noTag();
    setup("chimefile").t("bell.mp3").attrs(0, 0, 0).noTag();
    setup("cfdrive").e().attrs(0, 0, 0).noTag();
    setup("jogmode").i(1).attrs(0, 0, 0).noTag();
    b.t("powerup").t("Blue").t("Jazz").e().attrs(0, 0, 0).tag("musi");
    b.t("music").t("Blue").t("Jazz").t("/cards/blue.mp3").attrs(0, 0, 0).noTag();
    startupTriggers(b);

    const Project& readOnly = p;
    const Result<QByteArray> bytes = cardfile::encodeRecords(cardfile::recordSequence(readOnly, s));
    ASSERT_TRUE(bytes) << bytes.why.toStdString();
    EXPECT_EQ(bytes->toHex(' '), b.b.toHex(' '));
    // Writing twice gives the same bytes: the writer keeps nothing of a write.
    const Result<QByteArray> again = cardfile::encodeRecords(cardfile::recordSequence(readOnly, s));
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *bytes);
}

TEST_F(CardFileFormat, SaveOpenSaveGivesTheSameBytes) {
    compose();
    const QByteArray first = save();
    ASSERT_FALSE(open(first).damaged);
    const QByteArray second = save();
    // Open leaves the GPS filler slot with an empty kind: one more filler at the end.
    EXPECT_EQ(second.toHex(' '), (first + CardBytes().filler().b).toHex(' '));
    ASSERT_FALSE(open(second).damaged);
    EXPECT_EQ(save().toHex(' '), second.toHex(' '));
    // What was read is back in place.
    EXPECT_EQ(t.p().lstLangs.rows(), QStringList({"EN", "DE"}));
    EXPECT_EQ(t.p().lstMuList.rows(), QStringList({"Jazz"}));  // the list without files is gone
    EXPECT_EQ(t.f().systemText.txtSystemText[3].text(), QStringLiteral("Mix"));
    EXPECT_EQ(t.f().setup.txtCardTitle1.text(), QStringLiteral("HELLO"));
    EXPECT_TRUE(t.f().trig.chkJogMode.checked());
    EXPECT_FALSE(t.f().trig.buttTrig[5].visible());
}

TEST_F(CardFileFormat, ValueTypesAttributesAndTagsOfReadRecordsAreWrittenBack) {
    const QByteArray kept[] = {
        CardBytes().t("music").t("T").t("L").t("/m.mp3").attrs(-1, 0, -1).tag("0001").b,
        CardBytes().t("dtrig").t("T").t("L").t("music").attrs(7, 8, 9).tag(" 3\t\xa0").b,
        CardBytes().t("gtrigs").t("T").t("L").t("012345.678001234.567").attrs(-1, 0, 0).tag("004 ").b,
        CardBytes().t("lstDefaultLangs").i(4).t("EN").bo(false).attrs(1, 2, 3).tag(QByteArray("ab\0\xff", 4)).b,
    };
    QByteArray file;
    for (const QByteArray& r : kept) file += r;
    ASSERT_FALSE(open(file).damaged);
    const QByteArray out = save();
    for (const QByteArray& r : kept) EXPECT_TRUE(out.contains(r)) << r.toHex(' ').constData();
}

TEST_F(CardFileFormat, EdgeCases) {
    // A fresh project starts with two filler records and writes cfdrive as an empty value.
    {
        const QByteArray fresh = save();
        CardBytes b;
        b.filler().filler();
        originalTexts(b);
        setupRecords(b, "", false, false);
        startupTriggers(b);
        EXPECT_EQ(fresh.toHex(' '), b.b.toHex(' '));
    }
    // After New (which clears), cfdrive is the empty text.
    {
        t.dialogs.answers.push_back(MsgAnswer::Yes);
        t->cardFile->mnuFileNew_Click();
        CardBytes b;
        b.filler().filler();
        originalTexts(b);
        setupRecords(b, "", false, true);
        startupTriggers(b);
        EXPECT_EQ(save().toHex(' '), b.b.toHex(' '));
    }
    struct Case {
        const char* what;
        QByteArray file;
        std::function<void(Project&)> check;
    };
    const Case cases[] = {
        {"non-contiguous list records make the list twice",
         CardBytes().t("music").t("a").t("L").t("/a").attrs(0, -1, 0).noTag()
             .t("music").t("b").t("M").t("/b").attrs(0, -1, 0).noTag()
             .t("music").t("c").t("L").t("/c").attrs(0, -1, 0).noTag().b,
         [](Project& p) {
             ASSERT_EQ(p.lstMuList.count(), 3);
             EXPECT_EQ(p.lstMuList.text(0), QStringLiteral("L"));
             EXPECT_NE(p.lstMuList.text(2), QStringLiteral("L"));
             ASSERT_EQ(p.mediaItems.size(), 4u);
             EXPECT_EQ(p.mediaItems[3].group, QStringLiteral("L"));
             EXPECT_EQ(p.lstMuTrack(2).rows(), QStringList({"c"}));
             EXPECT_FALSE(p.changed);  // read whole: the lists made while reading are no edit
         }},
        {"a power-up tag that is neither spee nor musi",
         CardBytes().t("music").t("a").t("L").t("/a").attrs(0, -1, 0).noTag()
             .t("powerup").t("a").t("L").e().attrs(0, 0, 0).tag("xyz ").b,
         [](Project& p) { EXPECT_EQ(p.powerUp.kind, QStringLiteral("powerup")); }},
        {"a speech trigger whose title has no file becomes unassigned",
         CardBytes().t("lstSpTitles").e().e().t("Hello").attrs(0, 0, 0).noTag()
             .t("dtrig").t("Hello").e().t("speech").attrs(0, 0, 0).tag("2   ").b,
         [](Project& p) {
             EXPECT_EQ(p.triggers[2].value, QStringLiteral("empty"));
             EXPECT_EQ(p.triggers[2].name, QStringLiteral("Hello"));
         }},
        {"pseudo-entries are kept when valid",
         CardBytes().t("music").t("a").t("L").t("/a").attrs(0, -1, 0).noTag()
             .t("dtrig").t("").t("<Continuous Mix>").t("music").attrs(0, 0, 0).tag("0   ")
             .t("dtrig").t("<Play Full List>").t("L").t("music").attrs(0, 0, 0).tag("1   ")
             .t("dtrig").t("<Play Full List>").t("Gone").t("music").attrs(0, 0, 0).tag("2   ")
             .t("dtrig").t("b").t("L").t("music").attrs(0, 0, 0).tag("3   ")
             .t("powerup").t("<Play Full List>").t("L").e().attrs(0, 0, 0).tag("musi")
             .t("gtrigs").t("").t("<Continuous Mix>").t("000000.000000000.000").attrs(0, 0, 0).tag("001 ")
             .t("gtrigs").t("<Play Full List>").t("Gone").t("000000.000000000.000").attrs(0, 0, 0).tag("001 ")
             .t("gtrigs").t("a").t("!speech!").t("000000.000000000.000").attrs(0, 0, 0).tag("001 ").b,
         [](Project& p) {
             EXPECT_EQ(p.triggers[0].value, QStringLiteral("music"));
             EXPECT_EQ(p.triggers[1].value, QStringLiteral("music"));
             EXPECT_EQ(p.triggers[2].value, QStringLiteral("empty"));
             EXPECT_EQ(p.triggers[3].value, QStringLiteral("empty"));
             EXPECT_EQ(p.powerUp.kind, QStringLiteral("music"));
             ASSERT_EQ(p.gpsTriggers.size(), 4u);
             EXPECT_TRUE(p.gpsTriggers[0].kind.isEmpty());  // the filler slot
             EXPECT_EQ(p.gpsTriggers[1].kind, QStringLiteral("gtrigs"));
             EXPECT_EQ(p.gpsTriggers[2].kind, QStringLiteral("empty"));
             EXPECT_EQ(p.gpsTriggers[3].kind, QStringLiteral("gtrigs"));  // name only for "!speech!"
         }},
        {"setup records set the controls and the drive",
         CardBytes().t("setup").e().t("disablechime").bo(true).attrs(0, 0, 0).noTag()
             .t("setup").e().t("chimeonce").bo(true).attrs(0, 0, 0).noTag()
             .t("setup").e().t("chimefile").t("/c.mp3").attrs(0, 0, 0).noTag()
             .t("setup").e().t("cfdrive").t("/media/cf/").attrs(0, 0, 0).noTag()
             .t("setup").e().t("unknown").t("x").attrs(0, 0, 0).noTag().b,
         [](Project& p) { EXPECT_EQ(p.cfDrive, QStringLiteral("/media/cf/")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.p().changed = false;
        ASSERT_FALSE(open(c.file).damaged);
        c.check(t.p());
    }
    EXPECT_TRUE(t.f().setup.buttDisableChime.selected());
    EXPECT_FALSE(t.f().setup.buttPlayExtChime.selected());
    EXPECT_TRUE(t.f().setup.buttChimeOnce.selected());
    EXPECT_EQ(t.f().setup.txtChimeFileName.text(), QStringLiteral("/c.mp3"));
}

TEST_F(CardFileFormat, SaveAfterTheFileWasDeletedRecreatesIt) {
    const QByteArray first = save();
    t->cardFile->setFileName(file);
    QFile::remove(file);
    t->cardFile->mnuFileSave_Click();
    EXPECT_EQ(fileBytes(file), first);
    EXPECT_TRUE(t.dialogs.fileRequests.empty());
}

TEST_F(CardFileFormat, AFileCutAtEveryByteLoadsAPrefixAndWarns) {
    compose();
    const QByteArray whole = save();
    // Record boundaries and what each prefix holds, from the whole file.
    std::vector<qint64> ends;
    std::vector<int> langsAt, itemsAt;
    {
        CardFileReader reader(whole);
        CardRecord r;
        int langs = 0, items = 0;
        ends.push_back(0); langsAt.push_back(0); itemsAt.push_back(0);
        while (reader.next(r) == CardFileReader::Status::Record) {
            langs += r.kind == "lstLangs";
            items += r.kind == "speech" || r.kind == "music";
            ends.push_back(reader.offset()); langsAt.push_back(langs); itemsAt.push_back(items);
        }
    }
    ASSERT_EQ(ends.back(), whole.size());
    size_t whole_records = 0;
    for (qint64 cut = 0; cut < whole.size(); ++cut) {
        while (whole_records + 1 < ends.size() && ends[whole_records + 1] <= cut) ++whole_records;
        const int langsBefore = t.p().lstLangs.count();
        const auto r = open(whole.left(cut));
        if (whole_records == 0) {
            // Not even the first record: no card file, and the project stays as it was.
            ASSERT_FALSE(r.ok) << cut;
            ASSERT_EQ(t.p().lstLangs.count(), langsBefore) << cut;
            continue;
        }
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.damaged, ends[whole_records] != cut) << cut;
        ASSERT_EQ(t.p().lstLangs.count(), langsAt[whole_records]) << cut;
        ASSERT_EQ(int(t.p().mediaItems.size()) - 1, itemsAt[whole_records]) << cut;
    }
}

TEST_F(CardFileFormat, DamagedInputEndsReadingWithAReason) {
    const QByteArray good = CardBytes().t("lstLangs").e().e().t("EN").attrs(0, 0, 0).noTag().b;
    struct Case { const char* what; QByteArray tail; };
    const Case cases[] = {
        {"unknown type code", CardBytes().word(3).b + QByteArray(30, '\0')},
        {"text longer than the rest", CardBytes().word(8).word(0xFFFF).b + QByteArray(40, 'x')},
        {"trigger number out of range", CardBytes().t("dtrig").e().e().t("empty").attrs(0, 0, 0).tag("7   ").b},
        {"trigger number not a number", CardBytes().t("dtrig").e().e().t("empty").attrs(0, 0, 0).noTag().b},
        {"display text index out of range", CardBytes().t("stext").i(19).t("x").e().attrs(0, 0, 0).noTag().b},
        {"display text index not a number", CardBytes().t("stext").t("one").t("x").e().attrs(0, 0, 0).noTag().b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = open(good + c.tail + good);
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(r.damaged);
        EXPECT_TRUE(r.why.contains(file)) << r.why.toStdString();
        EXPECT_EQ(t.p().lstLangs.rows(), QStringList({"EN"}));
    }
    // Index 18 is a display text slot without a box: accepted.
    EXPECT_FALSE(open(CardBytes().t("stext").i(18).t("x").e().attrs(0, 0, 0).noTag().b).damaged);
    EXPECT_EQ(t.p().systemTexts[18].group, QStringLiteral("x"));
}

}

namespace {

QByteArray musicRecords(int count, const std::function<QByteArray(int)>& group, const std::function<QByteArray(int)>& name) {
    CardBytes b;
    for (int i = 0; i < count; ++i)
        b.t("music").t(name(i)).t(group(i)).t("/cards/x.mp3").attrs(0, -1, 0).noTag();
    return b.b;
}

// Names repeated thousands of times are numbered without end; such files open whole, and
// Save then Open then Save gives the same bytes.
TEST_F(CardFileFormat, RunsOfRepeatedNamesOpenWholeAndSaveAgainAlike) {
    struct Case { const char* what; QByteArray bytes; int lists; QStringList firstLists; };
    const Case cases[] = {
        // Each run of records makes a list; the runs of A and B alternate.
        {"music records alternating between two lists",
         musicRecords(5000, [](int i) { return QByteArray(i % 2 ? "A" : "B"); }, [](int) { return QByteArray("T"); }),
         5000, {"B", "A", "01 B", "01 A", "02 B", "02 A"}},
        {"one track name 10,000 times in one list",
         musicRecords(10000, [](int) { return QByteArray("A"); }, [](int) { return QByteArray("Wolfgang Amadeus"); }),
         1, {"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = open(c.bytes);
        EXPECT_TRUE(r.ok);
        EXPECT_FALSE(r.damaged) << r.why.toStdString();
        ASSERT_EQ(t.p().lstMuList.count(), c.lists);
        EXPECT_EQ(t.p().lstMuList.rows().mid(0, int(c.firstLists.size())), c.firstLists);
        EXPECT_EQ(int(t.p().mediaItems.size()) - 1, 10000 / (c.lists == 1 ? 1 : 2));
        const QByteArray first = save();
        ASSERT_FALSE(open(first).damaged);
        EXPECT_TRUE(save() == first);
    }
    // The tracks of the one list: the numbered names, all different.
    const ListBox& tracks = t->music->shownTracks();
    ASSERT_EQ(tracks.count(), 10000);
    EXPECT_EQ(tracks.text(0), QStringLiteral("Wolfgang Amadeus"));
    EXPECT_EQ(tracks.text(99), QStringLiteral("99 Wolfgang Amadeus"));
    EXPECT_EQ(tracks.text(101), QStringLiteral("1010 Wolfgang Amadeus"));
    EXPECT_EQ(QSet<QString>(tracks.rows().begin(), tracks.rows().end()).size(), 10000);
}

// A list of 10,000 tracks of one name, as an import adds them (each item named as its
// row), saves and opens again whole, with the same names and the same bytes.
TEST_F(CardFileFormat, TenThousandTracksOfOneNameSaveAndOpenAgainWhole) {
    auto& m = t.f().music;
    m.txtNewMuList.setText(QStringLiteral("Mozart"));
    t->music->buttAddMuList_Click();
    // Added by name, as Add does it; the Add button would also select and show each new
    // track, recounting the totals 10,000 times.
    for (int i = 0; i < 10000; ++i) {
        t->music->addTrack(QStringLiteral("Mozart"), QStringLiteral("Wolfgang Amadeus"));
        mediafile::assign(t.p().mediaItems, false, QStringLiteral("music"), t.p().lastTrackName.toText(),
                          QStringLiteral("Mozart"), QStringLiteral("/cards/%1.mp3").arg(i));
    }
    const QStringList rows = t->music->shownTracks().rows();
    const QByteArray first = save();
    const auto r = open(first);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.damaged) << r.why.toStdString();
    EXPECT_EQ(t.p().lstMuList.rows(), QStringList{"Mozart"});
    EXPECT_EQ(t->music->shownTracks().rows(), rows);
    EXPECT_EQ(int(t.p().mediaItems.size()) - 1, 10000);
    // Open leaves the GPS filler slot with an empty kind: one more filler at the end.
    EXPECT_TRUE(save() == first + CardBytes().filler().b);
}

TEST_F(CardFileFormat, ALargeProjectLoadsWhole) {
    // More lists and tracks than one card takes are still a project worth opening.
    const QByteArray bytes = musicRecords(6000, [](int i) { return "List " + QByteArray::number(i / 20); },
                                          [](int i) { return "Track " + QByteArray::number(i); });
    const auto r = open(bytes);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.damaged) << r.why.toStdString();
    EXPECT_EQ(t.p().lstMuList.count(), 300);
    EXPECT_EQ(int(t.p().mediaItems.size()) - 1, 6000);
    const QByteArray first = save();
    EXPECT_FALSE(open(first).damaged);
    EXPECT_EQ(save(), first);
}

}
