// The imports as an operator script runs them through loadwise-cli run: real MPEG files,
// the real tag reader, and the card file saved at the end.
#include "cardfile/CardBytes.h"
#include "cardfile/CardFileCommands.h"
#include "model/RecordKinds.h"
#include "support/ScriptRun.h"
#include "support/TestCore.h"

#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QByteArray utf16le(const QString& text) {
    QByteArray b("\xFF\xFE");
    for (QChar c : text) { b.append(char(c.unicode() & 0xFF)); b.append(char(c.unicode() >> 8)); }
    return b;
}

TEST(ImportScript, FolderPlaylistAndOlderCardEndInOneSavedCardFile) {
    ScriptFolder folder;
    const QString d = folder.dir.path();
    QDir().mkpath(folder.path(QStringLiteral("Road Trip")));
    QDir().mkpath(folder.path(QStringLiteral("lists")));
    QDir().mkpath(folder.path(QStringLiteral("card")));
    QDir().mkpath(folder.path(QStringLiteral("dest")));
    folder.mp3(QStringLiteral("Road Trip/10 ten.MP3"));
    folder.mp3(QStringLiteral("Road Trip/2 two.mp3"));
    ScriptFolder::write(folder.path(QStringLiteral("Road Trip/notes.mp3")), "no audio here\n");
    folder.mp3(QStringLiteral("lists/Café.mp3"));
    // The music library's text export: UTF-16LE with a mark, CR LF, a Windows path and a relative one.
    ScriptFolder::write(folder.path(QStringLiteral("lists/Export.txt")),
                        utf16le(QStringLiteral("Name\tArtist\tLocation\r\nCafé Song\tX\tCafé.mp3\r\nFar\tX\tC:\\Music\\far.mp3\r\n")));
    folder.mp3(QStringLiteral("card/001.MP3"));
    ScriptFolder::write(folder.path(QStringLiteral("card/OLD.crd")),
                        CardBytes().t("music").t("Blue").t("Jazz").t("C:\\Music\\Jazz\\blue.mp3").attrs(0, 0, -1).tag("001").b);

    const ScriptResult r = folder.run(QStringLiteral(LOADWISE_CLI), R"(answer-file %DIR%/card/OLD.crd
answer-folder %DIR%/dest
click mnuFileImport
tab 2
answer-folder "%DIR%/Road Trip"
click buttAddMuListDir
answer-file %DIR%/lists/Export.txt
click buttAddMuItunesPlaylist
print lstMuList
answer-file %DIR%/lists/new.crd3
click mnuFileSave
)");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("folder-dialog \"MP3 files on card do not exist on this computer.  Select folder to receive them.\""))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("These files were skipped because they are not MP3 files or cannot be found:\\r\\n" + d +
                               "/Road Trip/notes.mp3\""))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("lstMuList enabled=1 visible=1 rows=\"Jazz\" \"Road Trip\" *\"Export\"")) << r.out.toStdString();
    // The first Save after the import proposes the imported name with "3" beside it.
    EXPECT_TRUE(r.out.contains("file-dialog save \"\" \"ZEV-300 Card files (*.crd3)|*.crd3\" \"" + d + "/card\" \"" + d +
                               "/card/OLD.crd3\" -> "))
        << r.out.toStdString();

    TestCore t;
    ASSERT_TRUE(t->cardFile->openPath(d + "/lists/new.crd3").ok);
    QStringList items;
    for (const CardRecord& m : t.p().mediaItems)
        if (records::isMusic(m))
            items << m.name.toText() + "|" + m.group.toText() + "|" + m.value.toText() + "|" + QString::number(m.cancelOnInt);
    EXPECT_EQ(items, QStringList({"Blue|Jazz|" + d + "/dest/Jazz/blue.mp3|-1",
                                  "2 two|Road Trip|" + d + "/Road Trip/2 two.mp3|-1",
                                  "10 ten|Road Trip|" + d + "/Road Trip/10 ten.MP3|-1",
                                  "Café Song|Export|" + d + "/lists/Café.mp3|-1",
                                  "Far|Export|C:\\Music\\far.mp3|-1"}));
}

// Files as real tools make them: MP3 and FLAC from ffmpeg, titles written by kid3-cli, and
// the playlist mpd saves for them (relative paths, file names made from titles).
bool tool(const QString& program, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Saves every file of music as the playlist Mine.m3u beside them, through a private mpd.
bool mpdPlaylist(const ScriptFolder& folder, const QString& music) {
    const QString sock = folder.path(QStringLiteral("mpd.sock"));
    ScriptFolder::write(folder.path(QStringLiteral("mpd.conf")),
                        QStringLiteral("music_directory \"%1\"\nplaylist_directory \"%1\"\ndb_file \"%2\"\n"
                                       "bind_to_address \"%3\"\nzeroconf_enabled \"no\"\n"
                                       "audio_output {\n type \"null\"\n name \"null\"\n}\n")
                            .arg(music, folder.path(QStringLiteral("mpd.db")), sock)
                            .toUtf8());
    QProcess mpd;
    mpd.start(QStringLiteral("mpd"), {QStringLiteral("--no-daemon"), folder.path(QStringLiteral("mpd.conf"))});
    if (!mpd.waitForStarted()) return false;
    for (int i = 0; i < 100 && !QFile::exists(sock); ++i) QThread::msleep(50);
    const QStringList host{QStringLiteral("--host"), sock};
    const bool saved = tool(QStringLiteral("mpc"), host + QStringList{QStringLiteral("update"), QStringLiteral("--wait")}) &&
                       tool(QStringLiteral("mpc"), host + QStringList{QStringLiteral("add"), QStringLiteral("/")}) &&
                       tool(QStringLiteral("mpc"), host + QStringList{QStringLiteral("save"), QStringLiteral("Mine")});
    mpd.terminate();
    if (!mpd.waitForFinished(5000)) {
        mpd.kill();
        mpd.waitForFinished(1000);
    }
    return saved;
}

TEST(ImportScript, FilesAndPlaylistsOfRealToolsImportWithTheirNames) {
    for (const char* t : {"ffmpeg", "kid3-cli", "mpd", "mpc"})
        if (QStandardPaths::findExecutable(QLatin1String(t)).isEmpty()) GTEST_SKIP() << t << " is not installed";
    ScriptFolder folder;
    const QString music = folder.path(QStringLiteral("music"));
    QDir().mkpath(music);
    const QString nfd = QStringLiteral("E\u0301toile");
    auto encode = [&](const QString& name, const char* codec) {
        return tool(QStringLiteral("ffmpeg"), {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
                                               QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("anullsrc=r=44100:cl=mono"),
                                               QStringLiteral("-t"), QStringLiteral("0.2"), QStringLiteral("-c:a"),
                                               QLatin1String(codec), music + QLatin1Char('/') + name});
    };
    ASSERT_TRUE(encode(QStringLiteral("#1 Hit Song.mp3"), "libmp3lame"));
    ASSERT_TRUE(encode(QStringLiteral("X: Intro.mp3"), "libmp3lame"));
    ASSERT_TRUE(encode(nfd + QStringLiteral(" file.mp3"), "libmp3lame"));
    ASSERT_TRUE(encode(QStringLiteral("Lossless.flac"), "flac"));
    // A title of blanks, and a decomposed one as macOS taggers write it.
    ASSERT_TRUE(tool(QStringLiteral("kid3-cli"), {QStringLiteral("-c"), QStringLiteral("set title '   '"), music + QStringLiteral("/#1 Hit Song.mp3")}));
    ASSERT_TRUE(tool(QStringLiteral("kid3-cli"), {QStringLiteral("-c"), QStringLiteral("set title '") + nfd + QStringLiteral(" Title'"),
                                                  music + QStringLiteral("/X: Intro.mp3")}));
    ASSERT_TRUE(mpdPlaylist(folder, music));

    const ScriptResult r = folder.run(QStringLiteral(LOADWISE_CLI), R"(tab 2
answer-file %DIR%/music/Mine.m3u
click buttAddMuItunesPlaylist
answer-folder %DIR%/music
click buttAddMuListDir
answer-file %DIR%/new.crd3
click mnuFileSave
)");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The FLAC file once, as mpd wrote it.
    EXPECT_TRUE(r.out.contains("These files were skipped because they are not MP3 files or cannot be found:\\r\\nLossless.flac\""))
        << r.out.toStdString();
    TestCore t;
    ASSERT_TRUE(t->cardFile->openPath(folder.path(QStringLiteral("new.crd3"))).ok);
    QStringList items;
    for (const CardRecord& m : t.p().mediaItems)
        if (records::isMusic(m)) items << m.group.toText() + "|" + m.name.toText() + "|" + m.value.toText().mid(music.size() + 1);
    items.sort();
    const QString etoile = QStringLiteral("\u00c9toile");
    QStringList want;
    for (const QString& list : {QStringLiteral("Mine"), QStringLiteral("music")})
        want << list + "|#1 Hit Song|#1 Hit Song.mp3" << list + "|" + etoile + " Title|X: Intro.mp3"
             << list + "|" + etoile + " file|" + nfd + " file.mp3";
    want.sort();
    EXPECT_EQ(items, want);
}

}
