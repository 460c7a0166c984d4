// The imports as an operator script runs them through loadwise-cli run: real MPEG files,
// the real tag reader, and the card file saved at the end.
#include "cardfile/CardBytes.h"
#include "cardfile/CardFileCommands.h"
#include "model/RecordKinds.h"
#include "support/ScriptRun.h"
#include "support/TestCore.h"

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

}
