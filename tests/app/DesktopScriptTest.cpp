// The desktop's files and keys in operator scripts, through the real loadwise-cli: drops on
// the track list, the speech file box and the window, a card file given from outside, and
// the Delete key on a list.
#include "cardfile/CardFileCommands.h"
#include "support/CliRun.h"
#include "support/TestCore.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

CliRun runScript(const QString& programDir, const QString& script) {
    return runProgram(QStringLiteral(LOADWISE_CLI),
                      {QStringLiteral("run"), QStringLiteral("--program-dir"), programDir, QStringLiteral("-")},
                      script.toUtf8());
}

TEST(DesktopScript, DropsOpenAndDeleteRunTheSameHandlersAsTheWindow) {
    TestCore t;  // its folder is the program folder
    const QString song = t.path(QStringLiteral("blue train.mp3"));
    const QString hello = t.path(QStringLiteral("hello.mp3"));
    const QString notes = t.path(QStringLiteral("notes.txt"));
    writeFile(song, silentMp3());
    writeFile(hello, silentMp3());
    writeFile(notes, "not audio");
    t.f().setup.txtCardTitle1.setText(QStringLiteral("FROM FILE"));
    const QString card = t.path(QStringLiteral("given.crd3"));
    ASSERT_TRUE(t->cardFile->savePath(card).ok);

    QString script = QStringLiteral(R"(tab 2
drop lstMuTrack "%SONG%"
type txtNewMuList Rock
click buttAddMuList
drop lstMuTrack "%SONG%" "%NOTES%"
print lstMuTrack
delete lstMuTrack
print lstMuTrack
drop buttAddMuList "%SONG%"
)");
    script.replace(QStringLiteral("%SONG%"), song).replace(QStringLiteral("%NOTES%"), notes);
    CliRun r = runScript(t.dir.path(), script);
    EXPECT_EQ(r.code, 2) << qPrintable(r.err);
    EXPECT_EQ(r.out, QStringLiteral(
        "message exclamation \"\" \"Select a music list first; dropped MP3 files become tracks of the selected list.\" -> ok\n"
        "message exclamation \"\" \"These files were skipped because they are not MP3 files or cannot be found:\\r\\n%1\" -> ok\n"
        "lstMuTrack enabled=1 visible=1 rows=*\"blue train\"\n"
        "lstMuTrack enabled=1 visible=1 rows=\n").arg(notes));
    EXPECT_TRUE(r.err.contains(QStringLiteral("line 9: buttAddMuList takes no drops"))) << qPrintable(r.err);

    script = QStringLiteral(R"(type txtNewLang EN
click buttAddLang
type txtNewSpTitle Welcome
click buttAddSpTitle
select lstSpTitles 0
select lstLangs 0
drop txtSpeechFile "%HELLO%"
print txtSpeechFile
answer no
drop frmMain "%CARD%"
print txtCardTitle1
answer yes
open "%CARD%"
print txtCardTitle1
)");
    script.replace(QStringLiteral("%HELLO%"), hello).replace(QStringLiteral("%CARD%"), card);
    r = runScript(t.dir.path(), script);
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);
    const QStringList out = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(out.size(), 5) << qPrintable(r.out);
    EXPECT_EQ(out[0], QStringLiteral("txtSpeechFile enabled=1 visible=1 text=\"%1\"").arg(hello));
    // The drop asks about the unsaved changes; No keeps them, and the file given later opens.
    // It names the file that would be opened.
    const QString question = QStringLiteral("message exclamation \"\" \"You will lose any unsaved changes!  Continue? \" "
                                            "detail \"The file to open: %1\"").arg(card);
    EXPECT_EQ(out[1], question + QStringLiteral(" -> no"));
    EXPECT_EQ(out[2], QStringLiteral("txtCardTitle1 enabled=1 visible=1 text=\"\""));
    EXPECT_EQ(out[3], question + QStringLiteral(" -> yes"));
    EXPECT_EQ(out[4], QStringLiteral("txtCardTitle1 enabled=1 visible=1 text=\"FROM FILE\""));
}

}
