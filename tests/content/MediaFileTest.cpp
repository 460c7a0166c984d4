// What a chosen MP3 file is: the tag reader's MPEG check and tag reading on real files,
// pipes and devices, and the refusal of files that hold no MPEG audio in the MP3 dialogs.
#include "model/Cp1252.h"
#include "Mp3Fixture.h"
#include "content/MediaFile.h"
#include "content/MusicContent.h"
#include "content/SpeechContent.h"
#include "platform/ScriptedDialogs.h"
#include "support/TestCore.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace {

struct TagLibFiles : ::testing::Test {
    QTemporaryDir dir;
    TagLibReader reader{cp1252::decode};
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QString write(const char* name, const QByteArray& bytes) const {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
};

TEST_F(TagLibFiles, ProbeTellsMpegAudioFromOtherFilesAndRefusesWhatIsNoRegularFile) {
    const TagSet v2{"T", "A", "B"};
    writeMp3(path("tagged.mp3"), &v2, &v2);
    writeMp3(path("bare.mp3"), nullptr, nullptr);
    write("text.mp3", "This is a text file.\nIt has two lines.\n");
    write("empty.mp3", {});
    // An ID3v2 tag and nothing after it.
    write("tag-only.mp3", QByteArray("ID3\x04\x00\x00\x00\x00\x00\x0A", 10) + QByteArray(10, '\0'));
    // A large file of zeros: only a window after the start is looked at.
    {
        QFile big(path("zeros.mp3"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(200LL * 1000 * 1000));
    }
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.mp3")).constData(), 0600), 0);
    QDir(dir.path()).mkdir(QStringLiteral("folder.mp3"));

    using K = Mp3Probe::Kind;
    struct Case { QString file; K kind; const char* reason; };
    const Case cases[] = {
        {path("tagged.mp3"), K::Mpeg, ""},
        {path("bare.mp3"), K::Mpeg, ""},
        {path("text.mp3"), K::NotMpeg, ""},
        {path("empty.mp3"), K::NotMpeg, ""},
        {path("tag-only.mp3"), K::NotMpeg, ""},
        {path("zeros.mp3"), K::NotMpeg, ""},
        {path("pipe.mp3"), K::NotAFile, "named pipe"},
        {QStringLiteral("/dev/zero"), K::NotAFile, "device"},
        {path("folder.mp3"), K::NotAFile, "Is a directory"},
        {path("missing.mp3"), K::Unreadable, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const Mp3Probe p = reader.probe(c.file);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_TRUE(p.error.contains(QLatin1String(c.reason))) << p.error.toStdString();
        // Tags come only from regular files, with the same reason otherwise.
        const auto tags = reader.read(c.file);
        EXPECT_EQ(tags.ok, c.kind == K::Mpeg || c.kind == K::NotMpeg);
        if (!tags) {
            EXPECT_EQ(tags.why, p.error);
        }
    }
}

TEST_F(TagLibFiles, TagsAreReadFromTheEndsOfTheFileWhateverLiesBetween) {
    // Tags at both ends of a file whose middle is 50 MB of zeros.
    const TagSet v2{"Front", "Artist 2", ""};
    const TagSet v1{"Back", "Artist 1", "Album 1"};
    const QString mp3 = path("long.mp3");
    writeMp3(mp3, &v2, &v1);
    QByteArray bytes;
    {
        QFile f(mp3);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
    }
    const QByteArray tail = bytes.right(128);
    ASSERT_TRUE(tail.startsWith("TAG"));
    {
        QFile f(mp3);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(bytes.size() - 128 + 50LL * 1000 * 1000));
        ASSERT_TRUE(f.seek(f.size()));
        f.write(tail);
    }
    const auto tags = reader.read(mp3);
    ASSERT_TRUE(tags) << tags.why.toStdString();
    EXPECT_EQ(tags->first.title, QStringLiteral("Front"));
    EXPECT_EQ(tags->first.artist, QStringLiteral("Artist 2"));
    EXPECT_EQ(tags->second.title, QStringLiteral("Back"));
    EXPECT_EQ(tags->second.album, QStringLiteral("Album 1"));
    EXPECT_TRUE(reader.probe(mp3).isMpeg());
}

// The folder import asks for both answers at once: one opening of the file gives the tags
// and the MPEG check that read and probe give, also for a tag over many pages, a file whose
// tags read but whose audio is Layer II, and what is no file.
TEST_F(TagLibFiles, OneOpeningGivesTheTagsAndTheMpegCheckOfReadAndProbe) {
    const TagSet v2{"Front", "Artist 2", "Album 2"};
    const TagSet v1{"Back", "Artist 1", "Album 1"};
    writeMp3(path("tagged.mp3"), &v2, &v1);
    const std::string longAlbum(20000, 'a');
    const TagSet wide{"Wide", "Artist", longAlbum.c_str()};
    writeMp3(path("wide-tag.mp3"), &wide, &v1);
    write("text.mp3", "This is a text file.\n");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.mp3")).constData(), 0600), 0);
    using K = Mp3Probe::Kind;
    struct Case { QString file; K kind; const char* first; const char* second; };
    const Case cases[] = {
        {path("tagged.mp3"), K::Mpeg, "Front", "Back"},
        {path("wide-tag.mp3"), K::Mpeg, "Wide", "Back"},
        {QStringLiteral(CONTENT_FIXTURES "/layer2-id3.mp3"), K::NotMpeg, "Symphony 40", ""},
        {path("text.mp3"), K::NotMpeg, "", ""},
        {path("pipe.mp3"), K::NotAFile, nullptr, nullptr},
        {path("missing.mp3"), K::Unreadable, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const Mp3Reading both = reader.readAndProbe(c.file);
        EXPECT_EQ(both.probe.kind, c.kind);
        const Mp3Probe alone = reader.probe(c.file);
        EXPECT_EQ(both.probe.kind, alone.kind);
        EXPECT_EQ(both.probe.error, alone.error);
        const auto tags = reader.read(c.file);
        ASSERT_EQ(both.tags.ok, c.first != nullptr);
        ASSERT_EQ(tags.ok, both.tags.ok);
        if (!both.tags) {
            EXPECT_EQ(both.tags.why, tags.why);
            EXPECT_EQ(both.tags.why, alone.error);
            continue;
        }
        EXPECT_EQ(both.tags->first.title, QString::fromLatin1(c.first));
        EXPECT_EQ(both.tags->second.title, QString::fromLatin1(c.second));
        for (const auto& [mine, theirs] : {std::pair{both.tags->first, tags->first}, std::pair{both.tags->second, tags->second}}) {
            EXPECT_EQ(mine.title, theirs.title);
            EXPECT_EQ(mine.artist, theirs.artist);
            EXPECT_EQ(mine.album, theirs.album);
        }
    }
    EXPECT_EQ(reader.readAndProbe(path("wide-tag.mp3")).tags->first.album, QString::fromStdString(longAlbum));
}

// Single-byte tag text is Windows-1252, as Windows taggers write it and the card stores it;
// bytes that are valid UTF-8 (as many Linux taggers write them) are UTF-8.
TEST_F(TagLibFiles, SingleByteTagTextIsWindows1252UnlessItIsUtf8) {
    // An ID3v1 tag of 128 bytes: "TAG", title, artist and album of 30 bytes each, then
    // year, comment and genre.
    auto id3v1 = [](const QByteArray& title, const QByteArray& artist) {
        auto field = [](QByteArray b) { b.resize(30, '\0'); return b; };
        return QByteArray("TAG") + field(title) + field(artist) + field("Album") + QByteArray(4, '0') +
               QByteArray(30, '\0') + QByteArray(1, '\xFF');
    };
    struct Case { const char* what; QByteArray bytes; QString text; };
    const Case cases[] = {
        {"en dash", "Caf\xE9 \x96 Live", QStringLiteral("Caf\u00E9 \u2013 Live")},
        {"euro sign and ellipsis", "\x80 5\x85", QStringLiteral("\u20AC 5\u2026")},
        {"curly quotes", "\x93Hey\x94 \x91Jude\x92", QStringLiteral("\u201CHey\u201D \u2018Jude\u2019")},
        {"trade mark, OE and S with caron", "\x99 \x8C\x8A", QStringLiteral("\u2122 \u0152\u0160")},
        {"UTF-8", "M\xC3\xBCller \xE2\x80\x93 K\xC3\xB6nig", QStringLiteral("M\u00FCller \u2013 K\u00F6nig")},
        {"plain ASCII", "Symphony 40", QStringLiteral("Symphony 40")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString v1 = write("v1.mp3", silentMp3() + id3v1(c.bytes, "Artist"));
        const auto tags = reader.read(v1);
        ASSERT_TRUE(tags) << tags.why.toStdString();
        EXPECT_EQ(tags->second.title, c.text);
        EXPECT_EQ(tags->second.artist, QStringLiteral("Artist"));

        // The same bytes in ID3v2 frames marked Latin-1.
        const QString v2 = path("v2.mp3");
        const TagSet set{c.bytes.constData(), "Artist", "Album"};
        writeMp3(v2, &set, nullptr, true);
        const auto front = reader.read(v2);
        ASSERT_TRUE(front) << front.why.toStdString();
        EXPECT_EQ(front->first.title, c.text);
    }
}

// The player plays MP3 files, MPEG audio of Layer III at any of its sample rates; MPEG
// audio of Layer I or II named ".mp3" is no MP3 file, and the MP3 dialogs refuse it by name.
TEST_F(TagLibFiles, OnlyLayerThreeIsAnMp3File) {
    const QString fixtures = QStringLiteral(CONTENT_FIXTURES "/");
    // Layer I frames: 32 kbit/s, 44.1 kHz, mono, 32 bytes each.
    QByteArray layer1;
    for (int i = 0; i < 40; ++i) layer1 += QByteArray("\xFF\xFF\x10\xC0", 4) + QByteArray(28, '\0');
    const QString layer1File = write("layer1.mp3", layer1);
    struct Case { QString file; bool mp3; };
    const Case cases[] = {
        {fixtures + "layer3.mp3", true},
        {fixtures + "layer3-22khz.mp3", true},
        {fixtures + "layer3-8khz.mp3", true},
        {fixtures + "layer2.mp3", false},
        {fixtures + "layer2-22khz.mp3", false},
        {fixtures + "layer2-id3.mp3", false},
        {layer1File, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        EXPECT_EQ(reader.probe(c.file).kind, c.mp3 ? Mp3Probe::Kind::Mpeg : Mp3Probe::Kind::NotMpeg);
        ScriptedDialogs dialogs;
        EXPECT_EQ(mediafile::acceptMp3(dialogs, reader, c.file), c.mp3);
        EXPECT_EQ(dialogs.messages.size(), c.mp3 ? 0u : 1u);
        if (!c.mp3) {
            EXPECT_EQ(dialogs.lastText(), mediafile::notMp3Message(c.file));
        }
    }
    // The tags of such a file still read.
    const auto tags = reader.read(fixtures + "layer2-id3.mp3");
    ASSERT_TRUE(tags) << tags.why.toStdString();
    EXPECT_EQ(tags->first.title, QStringLiteral("Symphony 40"));
}

// Both MP3 dialogs refuse a file without MPEG audio and a named pipe or device, and take a
// file that cannot be read yet.
TEST(Mp3Dialogs, AFileWithoutMpegAudioIsRefusedWithItsNameAndNothingIsStored) {
    TestCore t;
    t.f().speech.txtNewLang.setText(QStringLiteral("EN"));
    t->speech->buttAddLang_Click();
    t.f().speech.txtNewSpTitle.setText(QStringLiteral("Hello"));
    t->speech->buttAddSpTitle_Click();
    t.p().lstLangs.setListIndex(0);
    t.p().lstSpTitles.setListIndex(0);
    t.f().music.txtNewMuList.setText(QStringLiteral("Rock"));
    t->music->buttAddMuList_Click();
    t.f().music.txtNewMuTrack.setText(QStringLiteral("One"));
    t->music->buttAddMuTrack_Click();
    t->music->shownTracks().setListIndex(0);

    const QString text = t.makeFile(QStringLiteral("notes.mp3"), 100);
    const QString gone = t.path(QStringLiteral("gone.mp3"));
    const QString pipe = t.path(QStringLiteral("pipe.mp3"));
    t.tags.probes[text] = {Mp3Probe::Kind::NotMpeg, {}};
    t.tags.probes[pipe] = {Mp3Probe::Kind::NotAFile, QStringLiteral("Is a named pipe, not a file")};
    t.tags.probes[gone] = {Mp3Probe::Kind::Unreadable, QStringLiteral("No such file or directory")};

    struct Page { const char* what; Button& browse; TextBox& box; };
    const Page pages[] = {{"speech", t.f().speech.buttAddSpFile, t.f().speech.txtSpeechFile},
                          {"music", t.f().music.buttAddMuFile, t.f().music.txtMuFile}};
    for (const Page& page : pages) {
        SCOPED_TRACE(page.what);
        ASSERT_TRUE(page.browse.enabled());
        const size_t items = t.p().mediaItems.size();
        for (const QString& refused : {text, pipe}) {
            SCOPED_TRACE(refused.toStdString());
            const size_t shown = t.dialogs.messages.size();
            t.dialogs.files.push_back(refused);
            page.browse.click();
            ASSERT_EQ(t.dialogs.messages.size(), shown + 1);
            EXPECT_EQ(t.dialogs.lastText(), mediafile::notMp3Message(refused));
            EXPECT_TRUE(t.dialogs.lastText().contains(refused));
            EXPECT_EQ(t.dialogs.messages.back().request.icon, MsgIcon::Exclamation);
            EXPECT_EQ(t.p().mediaItems.size(), items);
            EXPECT_EQ(page.box.text(), QString());
        }

        // A file that cannot be read is taken; showing it tells why.
        t.dialogs.files.push_back(gone);
        page.browse.click();
        EXPECT_EQ(t.p().mediaItems.size(), items + 1);
        EXPECT_EQ(page.box.text(), gone);
        EXPECT_TRUE(t.dialogs.lastText().startsWith(QLatin1String("No such file or directory\r\n")));
    }
}

// "Browse..." is enabled exactly while a title and a language (or a list and a track) are
// selected: every action that leaves the pair unselected disables it.
TEST(BrowseButtons, EnabledOnlyWhileAPairIsSelected) {
    TestCore t;
    SpeechControls& s = t.f().speech;
    MusicControls& m = t.f().music;
    s.txtNewLang.setText(QStringLiteral("EN"));
    t->speech->buttAddLang_Click();
    s.txtNewSpTitle.setText(QStringLiteral("Hello"));
    t->speech->buttAddSpTitle_Click();
    m.txtNewMuList.setText(QStringLiteral("Rock"));
    t->music->buttAddMuList_Click();
    m.txtNewMuTrack.setText(QStringLiteral("One"));
    t->music->buttAddMuTrack_Click();
    auto selectAll = [&] {
        t.p().lstSpTitles.setListIndex(0);
        t.p().lstLangs.setListIndex(0);
        t.p().lstMuList.setListIndex(0);
        t->music->shownTracks().setListIndex(0);
    };
    struct Case { const char* what; std::function<void()> act; bool speech, music; };
    const Case cases[] = {
        {"both pairs selected", [] {}, true, true},
        {"a title renamed", [&] { t.dialogs.inputs = {QStringLiteral("Hi")}; s.buttEditSpTitle.click(); }, false, true},
        {"a language renamed", [&] { t.dialogs.inputs = {QStringLiteral("DE")}; s.buttEditLang.click(); }, false, true},
        {"a new title typed", [&] { s.txtNewSpTitle.setText(QStringLiteral("x")); }, false, true},
        {"a list renamed", [&] { t.dialogs.inputs = {QStringLiteral("Pop")}; m.buttEditMuList.click(); }, true, false},
        {"a new list typed", [&] { m.txtNewMuList.setText(QStringLiteral("y")); }, true, false},
        {"a track renamed (it stays selected)", [&] { t.dialogs.inputs = {QStringLiteral("Two")}; m.buttEditMuTrack.click(); }, true, true},
        {"New", [&] { t.dialogs.answers = {MsgAnswer::Yes}; t.f().mnuFileNew.click(); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        selectAll();
        c.act();
        EXPECT_EQ(s.buttAddSpFile.enabled(), c.speech);
        EXPECT_EQ(m.buttAddMuFile.enabled(), c.music);
    }
}

}
