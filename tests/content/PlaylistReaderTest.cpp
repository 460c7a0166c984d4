// Playlist bytes and the entries they give: every layout in every encoding and with every
// kind of line end, the path forms other programs write, and broken files.
#include "content/PlaylistReader.h"

#include <gtest/gtest.h>

namespace {

using playlist::Kind;

struct Want {
    QString name;  // "*" : the name comes from the file
    QString path;
    bool operator==(const Want&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Want& w) {
    return os << "{" << w.name.toStdString() << " | " << w.path.toStdString() << "}";
}

std::vector<Want> entriesOf(const playlist::Result& r) {
    std::vector<Want> out;
    for (const auto& e : r.entries) out.push_back({e.nameFromFile ? QStringLiteral("*") : e.name, e.path});
    return out;
}

// The encodings a playlist arrives in, spelled out byte by byte.
enum class Enc { Utf8Bom, Utf8, Cp1252, Utf16LeBom, Utf16BeBom };

QByteArray encode(const QString& text, Enc e) {
    QByteArray b;
    switch (e) {
    case Enc::Utf8Bom: b = "\xEF\xBB\xBF"; [[fallthrough]];
    case Enc::Utf8: return b + text.toUtf8();
    case Enc::Cp1252:
        for (QChar c : text) b.append(c == QChar(0x2019) ? '\x92' : char(c.unicode()));  // texts here are Latin-1 and ’
        return b;
    case Enc::Utf16LeBom:
    case Enc::Utf16BeBom: {
        const bool le = e == Enc::Utf16LeBom;
        b = le ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (QChar c : text) {
            const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
            b.append(le ? lo : hi);
            b.append(le ? hi : lo);
        }
        return b;
    }
    }
    return b;
}

const QString kFolder = QStringLiteral("/home/op/Lists");

struct LayoutCase {
    const char* what;
    Kind kind;
    QStringList lines;
    std::vector<Want> want;
};

std::vector<LayoutCase> layouts() {
    return {
        {"exported playlist with Name and Location columns", Kind::Itunes,
         {QStringLiteral("Name\tArtist\tAlbum\tLocation"),
          QStringLiteral("Café’s Very Long Song Title\tArt\tAlb\tC:\\Music\\Café\\a.mp3"),
          QStringLiteral(""), QStringLiteral("   "),
          QStringLiteral("Second\tArt\tAlb\tsub\\b.mp3")},
         {{QStringLiteral("Café’s Very Long"), QStringLiteral("C:\\Music\\Café\\a.mp3")},
          {QStringLiteral("Second"), QStringLiteral("/home/op/Lists/sub/b.mp3")}}},
        {"export whose header starts with Album", Kind::Tabbed,
         {QStringLiteral("Album Name\tb\tc\td\te\tName\tg\th\tPath"),
          QStringLiteral("1\t2\t3\t4\t5\tTrack Café\t7\t8\t/music/x.mp3\textra")},
         {{QStringLiteral("Track Café"), QStringLiteral("/music/x.mp3\textra")}}},
        {"extended M3U as players write it", Kind::ExtM3u,
         {QStringLiteral("#EXTM3U"), QStringLiteral("#PLAYLIST:Mine"),
          QStringLiteral("#EXTINF:123,Artist - Title of a Song"), QStringLiteral("#EXTVLCOPT:start-time=3"),
          QStringLiteral("../Music/a.mp3"), QStringLiteral(""), QStringLiteral("  "),
          QStringLiteral("file:///home/op/My%20Music/b%C3%A9.mp3"),
          QStringLiteral("#EXTGRP:rock"),
          QStringLiteral("#EXTINF:5,Lost"),
          QStringLiteral("#EXTINF:7,Café"), QStringLiteral("/abs/./c.MP3"),
          QStringLiteral("#EXTINF:9,Last")},
         {{QStringLiteral("Artist - Title o"), QStringLiteral("/home/op/Music/a.mp3")},
          {QStringLiteral("*"), QStringLiteral("/home/op/My Music/bé.mp3")},
          {QStringLiteral("Lost"), QString()},
          {QStringLiteral("Café"), QStringLiteral("/abs/./c.MP3")},
          {QStringLiteral("Last"), QString()}}},
        {"plain M3U: every line a path, the first included", Kind::M3u,
         {QStringLiteral("Café.MP3"), QStringLiteral(""), QStringLiteral("   "), QStringLiteral("\t"), QStringLiteral("# a comment"),
          QStringLiteral("D:\\x\\y.Mp3"), QStringLiteral("./sub/../z.wav")},
         {{QStringLiteral("*"), QStringLiteral("/home/op/Lists/Café.MP3")},
          {QStringLiteral("*"), QStringLiteral("D:\\x\\y.Mp3")},
          {QStringLiteral("*"), QStringLiteral("/home/op/Lists/z.wav")}}},
    };
}

TEST(PlaylistReader, EveryLayoutReadsAlikeInEveryEncodingAndLineEnd) {
    const Enc encodings[] = {Enc::Utf8Bom, Enc::Utf8, Enc::Cp1252, Enc::Utf16LeBom, Enc::Utf16BeBom};
    const char* ends[] = {"\r\n", "\n", "\r"};
    for (const LayoutCase& c : layouts())
        for (Enc e : encodings)
            for (const char* end : ends)
                for (bool finalEnd : {true, false}) {
                    QString text = c.lines.join(QLatin1String(end));
                    if (finalEnd) text += QLatin1String(end);
                    const playlist::Result r = playlist::read(encode(text, e), kFolder);
                    SCOPED_TRACE(::testing::Message() << c.what << ", encoding " << int(e) << ", line end "
                                                      << QByteArray(end).toHex().constData() << (finalEnd ? ", final end" : ""));
                    EXPECT_EQ(r.kind, c.kind);
                    EXPECT_FALSE(r.stopped()) << r.why.toStdString();
                    EXPECT_EQ(entriesOf(r), c.want);
                }
}


// A music player saves its playlists in UTF-8 but writes a file name that is not UTF-8 as its
// bytes; that one line leaves the other lines UTF-8.
TEST(PlaylistReader, ALineInAnotherEncodingLeavesTheOthersAsWritten) {
    const QByteArray bytes = "Abba/Caf\xC3\xA9.mp3\nodd/bad\xE9name.mp3\n\xE6\x97\xA5\xE6\x9C\xAC.mp3\r\n";
    const playlist::Result r = playlist::read(bytes, kFolder);
    EXPECT_EQ(r.kind, Kind::M3u);
    EXPECT_FALSE(r.stopped());
    EXPECT_EQ(entriesOf(r), (std::vector<Want>{{"*", QStringLiteral("/home/op/Lists/Abba/Café.mp3")},
                                               {"*", QStringLiteral("/home/op/Lists/odd/badéname.mp3")},
                                               {"*", QStringLiteral("/home/op/Lists/日本.mp3")}}));
}
TEST(PlaylistReader, LinesRememberWhereEachPathStood) {
    const playlist::Result r = playlist::read("#EXTM3U\r\n\r\n#EXTINF:1,A\r\na.mp3\r\nb.mp3\r\n", kFolder);
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0].line, 4);
    EXPECT_EQ(r.entries[1].line, 5);
}

TEST(PlaylistReader, BrokenFilesStopWhereTheyBreakAndKeepWhatCameBefore) {
    struct Case {
        const char* what;
        QByteArray bytes;
        Kind kind;
        std::vector<Want> want;
        int stopLine;  // 0: reads to the end
        const char* reasonHas;
    };
    const QByteArray utf16Two = encode(QStringLiteral("a.mp3\r\nb.mp3"), Enc::Utf16LeBom);
    const Case cases[] = {
        {"odd-length UTF-16 after a line end", encode(QStringLiteral("a.mp3\r\n"), Enc::Utf16LeBom) + 'x', Kind::M3u,
         {{"*", "/home/op/Lists/a.mp3"}}, 2, "middle of a character"},
        {"odd-length UTF-16 inside the last line", utf16Two.left(utf16Two.size() - 1), Kind::M3u,
         {{"*", "/home/op/Lists/a.mp3"}}, 2, "middle of a character"},
        {"odd-length UTF-16 in the first line", QByteArray("\xFF\xFE" "a\0b", 5), Kind::Invalid, {}, 1, "middle of a character"},
        {"lone surrogate in UTF-16", encode(QStringLiteral("a.mp3\n"), Enc::Utf16LeBom) + QByteArray("\x00\xD8\n\x00", 4),
         Kind::M3u, {{"*", "/home/op/Lists/a.mp3"}}, 2, "UTF-16"},
        {"invalid byte after a UTF-8 mark", QByteArray("\xEF\xBB\xBF" "a.mp3\n\xC3(.mp3\nc.mp3\n"), Kind::M3u,
         {{"*", "/home/op/Lists/a.mp3"}}, 2, "UTF-8"},
        {"a NUL inside a line", QByteArray("a.mp3\nb\0.mp3\n", 13), Kind::M3u, {{"*", "/home/op/Lists/a.mp3"}}, 2, "NUL"},
        {"header only, exported", "Name\tArtist\tLocation\r\n", Kind::Itunes, {}, 0, ""},
        {"header only, extended M3U", "#EXTM3U", Kind::ExtM3u, {}, 0, ""},
        {"too few fields, Album layout", "Album\t2\t3\t4\t5\t6\t7\t8\t9\n1\t2\t3\t4\t5\tOk\t7\t8\t/a.mp3\n1\t2\t3\t4\t5\tShort\t7\t8\n",
         Kind::Tabbed, {{"Ok", "/a.mp3"}}, 3, "fewer than 9"},
        {"too few fields, Location column", "Name\tA\tB\tLocation\nOne\tx\ty\t/a.mp3\nTwo\tx\ty\n", Kind::Itunes,
         {{"One", "/a.mp3"}}, 3, "fewer than 4"},
        {"empty file", "", Kind::Invalid, {}, 0, ""},
        {"text that is no playlist", "hello\r\nworld\r\n", Kind::Invalid, {}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const playlist::Result r = playlist::read(c.bytes, kFolder);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(entriesOf(r), c.want);
        EXPECT_EQ(r.stopLine, c.stopLine);
        EXPECT_TRUE(r.why.contains(QLatin1String(c.reasonHas))) << r.why.toStdString();
    }
}

TEST(PlaylistReader, TheFirstLineTellsTheLayout) {
    const std::pair<const char*, Kind> cases[] = {
        {"Name\tArtist", Kind::Itunes},
        {"Album Name\tArtist", Kind::Tabbed},  // Album wins over Name
        {"#EXTM3U\tx", Kind::ExtM3u},
        {"#EXTM3U", Kind::ExtM3u},
        {"#EXTINF:3,a", Kind::ExtM3u},
        {"C:\\Music\\A.MP3", Kind::M3u},  // ".mp3" in any case
        {"song.mp3", Kind::M3u},
        {"name\tartist", Kind::Invalid},  // the other tests are exact
        {"Artist\tName", Kind::Invalid},  // only the first field counts
        {"song.wav", Kind::Invalid},
    };
    for (const auto& [header, kind] : cases) EXPECT_EQ(playlist::kindOf(QString::fromUtf8(header)), kind) << header;
}

TEST(PlaylistReader, PathFormsAreResolvedAgainstThePlaylistFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"song.mp3", "/home/op/Lists/song.mp3"},
        {"..\\..\\Music\\a.mp3", "/home/Music/a.mp3"},
        {"./x//y/./z.mp3", "/home/op/Lists/x/y/z.mp3"},
        {"../../../../../a.mp3", "/a.mp3"},
        {"/srv/m/../a.mp3", "/srv/m/../a.mp3"},            // an absolute path stays
        {"\\srv\\m\\a.mp3", "/srv/m/a.mp3"},
        {"C:\\Users\\op\\a.mp3", "C:\\Users\\op\\a.mp3"},  // a drive letter: as written
        {"c:/a.mp3", "c:/a.mp3"},
        {"X: Intro.mp3", "/home/op/Lists/X: Intro.mp3"},  // a drive is a letter, a colon and a separator
        {"C:a.mp3", "/home/op/Lists/C:a.mp3"},
        {"file:///X: Intro.mp3", "/X: Intro.mp3"},
        {"file:///home/op/a%20b.mp3", "/home/op/a b.mp3"},
        {"FILE://localhost/home/op/a.mp3", "/home/op/a.mp3"},
        {"file:/home/op/a.mp3", "/home/op/a.mp3"},
        {"file://nas/share/a.mp3", "//nas/share/a.mp3"},
        {"file:///C:/Music/a%C3%A9.mp3", "C:/Music/aé.mp3"},
        {"file:///C|/Music/a.mp3", "C:/Music/a.mp3"},
        {"file://C:/Music/b%20c.mp3", "C:/Music/b c.mp3"},  // two slashes before the drive
        {"file://d|/b.mp3", "d:/b.mp3"},
        {"file:///m/a.mp3%00.mp3", "file:///m/a.mp3%00.mp3"},  // an escaped NUL: no path, as written
        {"file:///m/caf%E9.mp3", "/m/café.mp3"},  // escapes that are not UTF-8: Windows-1252
        {"http://radio.example/stream.mp3", "http://radio.example/stream.mp3"},
    };
    for (const auto& [written, want] : cases)
        EXPECT_EQ(playlist::resolvePath(QString::fromUtf8(written), kFolder), QString::fromUtf8(want)) << written;
}

TEST(PlaylistReader, NamesOfListsAndTracks) {
    const std::pair<const char*, std::optional<QString>> lists[] = {
        {"Mix.TXT", QStringLiteral("Mix")},
        {"Party.m3u8", QStringLiteral("Party")},
        {"a.txt.m3u", QStringLiteral("a")},
        {"Songs.M3U", QStringLiteral("Songs")},
        {"list.pls", std::nullopt},
    };
    for (const auto& [file, want] : lists) EXPECT_EQ(playlist::listNameOf(QString::fromUtf8(file)), want) << file;

    EXPECT_EQ(playlist::nameFromPath(QStringLiteral("C:\\a.b\\My.Song.mp3")), QStringLiteral("My.Song"));
    EXPECT_EQ(playlist::nameFromPath(QStringLiteral("/m/no-dot")), QStringLiteral("no-dot"));
    EXPECT_EQ(playlist::cutName(QStringLiteral("0123456789abcdefXYZ")), QStringLiteral("0123456789abcdef"));
    // A character outside the basic plane is never cut in half.
    const QString wide = QStringLiteral("012345678901234") + QString::fromUcs4(U"\U0001F3B5") + QStringLiteral("x");
    EXPECT_EQ(playlist::cutName(wide), QStringLiteral("012345678901234"));
}

// Playlists as players and tools write them: the line that tells the layout is the first
// that is neither blank nor a comment, and a first entry of another type refuses nothing.
TEST(PlaylistReader, TheLayoutComesFromTheFirstLineThatIsNoComment) {
    const struct {
        const char* what;
        const char* text;
        Kind kind;
        std::vector<Want> want;
    } cases[] = {
        {"a comment first", "# made by a player\r\na.mp3\r\n", Kind::M3u, {{"*", "/home/op/Lists/a.mp3"}}},
        {"blank lines first", "\r\n  \r\n\t\r\n  a.mp3\r\n", Kind::M3u, {{"*", "/home/op/Lists/  a.mp3"}}},
        {"a FLAC entry first", "a.flac\nb.mp3\n", Kind::M3u, {{"*", "/home/op/Lists/a.flac"}, {"*", "/home/op/Lists/b.mp3"}}},
        {"a comment, then the extended header", "# x\n#EXTM3U\n#EXTINF:1,One\na.mp3\n", Kind::ExtM3u,
         {{"One", "/home/op/Lists/a.mp3"}}},
        {"a header that holds #EXT is no entry", "\nMy list #EXTM3U\nb.mp3\n", Kind::ExtM3u, {{"*", "/home/op/Lists/b.mp3"}}},
        {"a blank line, then an export header", "\nName\tLocation\nOne\t/m/a.mp3\n", Kind::Itunes, {{"One", "/m/a.mp3"}}},
        {"an #EXT line after the plain first entry is a comment", "a.mp3\n#EXTINF:1,X\nb.mp3\n", Kind::M3u,
         {{"*", "/home/op/Lists/a.mp3"}, {"*", "/home/op/Lists/b.mp3"}}},
        {"comments only", "# one\n# two.mp3\n", Kind::Invalid, {}},
        {"no MP3 entry at all", "a.flac\nb.ogg\n", Kind::Invalid, {}},
        {"text that is no playlist", "hello\nworld\n", Kind::Invalid, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const playlist::Result r = playlist::read(c.text, kFolder);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(entriesOf(r), c.want);
    }
}

TEST(PlaylistReader, AnExtinfWithoutTitleLeavesTheNameToTheFile) {
    const std::pair<const char*, const char*> cases[] = {
        {"#EXTINF:-1,", "*"},
        {"#EXTINF:215,", "*"},
        {"#EXTINF:215,   ", "*"},
        {"#EXTINF:215, Title", " Title"},
        {"#EXTINF:215,Artist - A Title Longer Than Sixteen", "Artist - A Title"},
        {"#EXTINF:215", "#EXTINF:215"},  // no comma: the whole line
    };
    for (const auto& [extinf, name] : cases) {
        const playlist::Result r = playlist::read(QByteArray("#EXTM3U\n") + extinf + "\nmusic/a.mp3\n", kFolder);
        EXPECT_EQ(entriesOf(r), (std::vector<Want>{{QString::fromUtf8(name), "/home/op/Lists/music/a.mp3"}})) << extinf;
    }
    // Without a path after it, an empty title is a record with neither.
    EXPECT_EQ(entriesOf(playlist::read("#EXTM3U\n#EXTINF:-1,\n", kFolder)), (std::vector<Want>{{"", ""}}));
}

TEST(PlaylistReader, ALineThatNamesAFileIsATrackWhateverItsFirstCharacter) {
    // Taggers name files after titles: "#1 Hit Song.mp3" is a file where one exists.
    const playlist::FileTest namesFile = [](const QString& w) { return w.startsWith(QLatin1String("#1 ")); };
    const struct {
        const char* what;
        const char* text;
        std::vector<Want> want;
    } cases[] = {
        {"plain, first line", "#1 Hit Song.mp3\n# a comment\nb.mp3\n",
         {{"*", "/home/op/Lists/#1 Hit Song.mp3"}, {"*", "/home/op/Lists/b.mp3"}}},
        {"plain, the only line", "#1 Hit Song.mp3\n", {{"*", "/home/op/Lists/#1 Hit Song.mp3"}}},
        {"after #EXTINF", "#EXTM3U\n#EXTINF:3,Hit\n# a comment\n#1 Hit Song.mp3\n", {{"Hit", "/home/op/Lists/#1 Hit Song.mp3"}}},
        {"extended, without #EXTINF", "#EXTM3U\n#1 Hit Song.mp3\n", {{"*", "/home/op/Lists/#1 Hit Song.mp3"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(entriesOf(playlist::read(c.text, kFolder, namesFile)), c.want);
    }
    // Without a file of that name the line stays a comment.
    EXPECT_EQ(entriesOf(playlist::read("#1 Hit Song.mp3\nb.mp3\n", kFolder)), (std::vector<Want>{{"*", "/home/op/Lists/b.mp3"}}));
}

TEST(PlaylistReader, CandidatePathsTryTheLineAsWrittenFirst) {
    const struct {
        const char* written;
        QStringList want;
    } cases[] = {
        {"AC\\DC Back.mp3", {"/home/op/Lists/AC\\DC Back.mp3", "/home/op/Lists/AC/DC Back.mp3"}},
        {" a.mp3 ", {"/home/op/Lists/ a.mp3 ", "/home/op/Lists/a.mp3"}},
        {"  Music\\b.mp3", {"/home/op/Lists/  Music\\b.mp3", "/home/op/Lists/  Music/b.mp3", "/home/op/Lists/Music\\b.mp3",
                             "/home/op/Lists/Music/b.mp3"}},
        {"/abs/c.mp3", {"/abs/c.mp3"}},
        {"\\abs\\c.mp3", {"/abs/c.mp3"}},  // absolute: "\\" separates
        {"C:\\Music\\d.mp3", {}},
        {"http://radio.example/e.mp3", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(playlist::candidatePaths(QString::fromUtf8(c.written), kFolder), c.want) << c.written;
}

TEST(PlaylistReader, NamesAreComposedBeforeTheyAreCut) {
    const QString decomposed = QStringLiteral("E\u0301toile d\u00e9compose\u0301e");  // macOS writes names so
    const QString composed = QStringLiteral("\u00c9toile d\u00e9compos\u00e9");  // 16, the last composed too
    const QByteArray text = "#EXTM3U\n#EXTINF:1," + decomposed.toUtf8() + "\na.mp3\n";
    const playlist::Result r = playlist::read(text, kFolder);
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].name, composed);
    EXPECT_EQ(playlist::cardName(decomposed), composed);
}

}
