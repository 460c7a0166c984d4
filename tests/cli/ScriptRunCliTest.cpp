// loadwise-cli run: operator scripts run as the real executable.
#include "cardfile/CardFileCommands.h"
#include "content/Mp3Info.h"
#include "model/Cp1252.h"
#include "model/RecordKinds.h"
#include "support/ScriptRun.h"
#include "support/TestCore.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A program folder and small MPEG audio files beside it, run in a fresh home folder.
struct ScriptRun : ::testing::Test {
    ScriptFolder folder;
    QString prog = folder.prog;
    QTemporaryDir home;
    QByteArray realHome = qgetenv("HOME");
    void SetUp() override {
        for (const char* name : {"welcome_en.mp3", "welcome_de.mp3", "blue train.mp3"}) folder.mp3(name);
        qputenv("HOME", home.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("HOME", realHome); }
    ScriptResult run(const QString& script) { return folder.run(QStringLiteral(LOADWISE_CLI), script); }
};

TEST_F(ScriptRun, ComposesAProjectThroughTheControlsAndSavesIt) {
    const ScriptResult r = run(R"(# languages: Enter clicks the default button "Add"
type txtNewLang English
key txtNewLang 13
type txtNewLang Deutschland
key txtNewLang 8
click buttAddLang
type txtNewSpTitle Welcome
click buttAddSpTitle
select lstSpTitles "Welcome"
select lstLangs 0
answer-file %DIR%/welcome_en.mp3
click buttAddSpFile
select lstLangs "Deutsch"
answer-file %DIR%/welcome_de.mp3
click buttAddSpFile
print lstLangs
print txtSpeechFile

tab 2
type txtNewMuList "Cool  Jazz"
click buttAddMuList
type txtNewMuTrack "Blue ""Train"""
click buttAddMuTrack
select lstMuTrack 0
answer-file "%DIR%/blue train.mp3"
click buttAddMuFile
print lstMuList
print lstMuTrack
answer-cancel
click mnuFileSaveAs
answer-file %DIR%/project.crd3
click mnuFileSave
print status
)");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, "");
    const QString d = folder.dir.path();
    const QString mp3 = "file-dialog open \"\" \"MP3 files (*.mp3)|*.mp3\" \"" + home.path() + "\" \"\" -> ";
    const QString crd3 = "file-dialog save \"\" \"ZEV-300 Card files (*.crd3)|*.crd3\" \"" + home.path() + "\" \"\" -> ";
    const QStringList expected = {
        "beep", "beep", "beep",
        mp3 + "\"" + d + "/welcome_en.mp3\"",
        mp3 + "\"" + d + "/welcome_de.mp3\"",
        "lstLangs enabled=1 visible=1 rows=\"English\" *\"Deutsch\"",
        "txtSpeechFile enabled=1 visible=1 text=\"" + d + "/welcome_de.mp3\"",
        mp3 + "\"" + d + "/blue train.mp3\"",
        "lstMuList enabled=1 visible=1 rows=*\"Cool  Jazz\"",
        "lstMuTrack enabled=1 visible=1 rows=*\"Blue \"\"Train\"\"\"",
        crd3 + "cancel",
        crd3 + "\"" + d + "/project.crd3\"",
        "status \"Total card size: 0.0 MB        Total number of Tracks: 3" + QString(17, ' ') +
            "ZEV300 firmware version: 03.04\"",
    };
    EXPECT_EQ(r.out.split('\n', Qt::SkipEmptyParts), expected) << r.out.toStdString();

    TestCore t;
    ASSERT_TRUE(t->cardFile->openPath(d + "/project.crd3").ok);
    EXPECT_EQ(t.p().lstLangs.rows(), QStringList({"English", "Deutsch"}));
    EXPECT_EQ(t.p().lstSpTitles.rows(), QStringList({"Welcome"}));
    EXPECT_EQ(t.p().lstMuList.rows(), QStringList({"Cool  Jazz"}));
    EXPECT_EQ(t.p().lstMuTrack(0).rows(), QStringList({"Blue \"Train\""}));
    QStringList items;
    for (const CardRecord& m : t.p().mediaItems)
        if (!m.kind.toText().isEmpty())
            items << m.kind.toText() + "|" + m.name.toText() + "|" + m.group.toText() + "|" + m.value.toText();
    EXPECT_EQ(items, QStringList({"speech|Welcome|English|" + d + "/welcome_en.mp3",
                                  "speech|Welcome|Deutsch|" + d + "/welcome_de.mp3",
                                  "music|Blue \"Train\"|Cool  Jazz|" + d + "/blue train.mp3"}));
}

// The playing times are read in the background; what a script prints holds them all.
TEST_F(ScriptRun, PrintsThePlayingTimesOnceTheyAreRead) {
    TestCore t;
    t.p().lstLangs.addItem(QStringLiteral("English"));
    TagLibReader tagLib{cp1252::decode};
    int64_t totalMs = 0;
    std::optional<int64_t> lastMs;
    for (int i = 0; i < 300; ++i) {
        const QString title = QStringLiteral("T%1").arg(i);
        const QString path = folder.mp3(title + QStringLiteral(".mp3"), 20 + i % 50);
        t.p().lstSpTitles.addItem(title);
        CardRecord r;
        r.kind = CardValue(records::kSpeech);
        r.name = CardValue(title);
        r.group = CardValue(QStringLiteral("English"));
        r.value = CardValue(path);
        t.p().mediaItems.push_back(r);
        lastMs = tagLib.playingTime(path).ms;
        ASSERT_TRUE(lastMs);
        totalMs += *lastMs;
    }
    const QString card = folder.path(QStringLiteral("times.crd3"));
    ASSERT_TRUE(t->cardFile->savePath(card).ok);

    const ScriptResult r = run(R"(answer-file %DIR%/times.crd3
click mnuFileOpen
print lblCardPlayTime
select lstLangs 0
select lstSpTitles "T299"
print lblSpPlayTime
)");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList out = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(out.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(out[1].endsWith("caption=\"" + Mp3Info::totalPlayTimeText(totalMs, 0) + "\"")) << out[1].toStdString();
    EXPECT_TRUE(out[2].endsWith("caption=\"" + Mp3Info::playTimeText(lastMs) + "\"")) << out[2].toStdString();
}

TEST_F(ScriptRun, RefusesWhatTheOperatorCouldNotDo) {
    const struct { const char* script; int code; const char* err; } cases[] = {
        // a line that cannot run: exit 2
        {"click buttNothing", 2, "line 1: unknown control buttNothing"},
        {"\n# words\npress buttAddLang", 2, "line 3: unknown command press"},
        {"type txtNewLang two words", 2, "line 1: 4 word(s) where 3 belong"},
        {"select lstLangs 0", 2, "line 1: lstLangs has no row 0 (it has 0)"},
        {"select lstLangs \"English\"", 2, "line 1: lstLangs has no row \"English\""},
        {"tab 6", 2, "line 1: a page is a number from 1 to 5: 6"},
        {"tab 3\ntype cmbLatNS S", 2, "line 2: cmbLatNS is a choice list: select one of its rows"},
        {"type txtNewLang \"open", 2, "line 1: a quoted word is not closed"},
        // keys that type nothing into a box in the window
        {"key txtNewLang 9", 2, "line 1: key code 9 types nothing into a text box"},
        {"key txtNewLang 0", 2, "line 1: key code 0 types nothing into a text box"},
        {"type txtNewLang \"a\tb\"", 2, "line 1: character 9 cannot be typed into a text box"},
        {"key lstLangs 65", 2, "line 1: lstLangs takes no keys but Enter (13) and Escape (27)"},
        {"unselect cmbGPSDist 0", 2, "line 1: cmbGPSDist is a choice box: pick another row (select), none is unselected"},
        // answers that the window's dialogs would not give
        {"answer-file \"\"", 2, "line 1: answer-file needs a path (answer-cancel cancels the dialog)"},
        {"answer-file %DIR%/missing.crd3\nclick mnuFileOpen", 2, "line 2: the file dialog takes only an existing file: "},
        {"answer-file %DIR%/no/folder.crd3\nclick mnuFileSave", 2,
         "line 2: the file dialog takes only a file in an existing folder: "},
        // a question with no answer of its kind: exit 3
        {"type txtNewLang English\nclick mnuFileNew", 3,
         "line 2: a Yes/No message box has no queued answer: message exclamation"},
        {"answer yes\nclick mnuFileSave", 3, "line 2: a dialog has no queued answer: file-dialog save"},
        {"type txtNewLang English\nclick buttAddLang\nselect lstLangs 0\nanswer-file /x.mp3\nclick buttEditLang", 3,
         "line 5: a text prompt has no queued answer: prompt \"\" \"Enter new text for language:\" \"English\" -> ?"},
        // a control out of reach: exit 4
        {"click buttAddLang", 4, "line 1: refused: buttAddLang is disabled"},
        {"type txtNewMuList Jazz", 4, "line 1: refused: txtNewMuList is on page 2 (\"Music\"), which is not in front"},
        {"type txtSpeechFile /a.mp3", 4, "line 1: refused: txtSpeechFile is read-only"},
        {"tab 2\nkey txtMuFile 8", 4, "line 2: refused: txtMuFile is read-only"},
        {"click frmAbout.cmdOK", 4, "line 1: refused: cmdOK is in the window frmAbout, which is not shown"},
        {"click mnuHelpAbout\ntab 2", 4, "line 2: refused: Tabs is behind the window frmAbout, which is open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptResult r = run(QString::fromUtf8(c.script));
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.err.startsWith("loadwise-cli: " + QString::fromUtf8(c.err))) << r.err.toStdString();
    }
}

TEST_F(ScriptRun, StartsAsTheWindowDoesAndStopsWhenTheProgramEnds) {
    QFile::remove(prog + "/firmware/0002.hex");
    const ScriptResult r = run("print status\nclick mnuFileExit\nprint status\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "message critical \"\" \"Cannot find ZEV300 firmware file " + prog +
                         "/firmware/0002.hex. Please reinstall Loadwise.\" detail \"The vendor's files go into the folders "
                         "firmware/ and files/ beside the program (" + prog + "), or of the installed data folder (" +
                         QStringLiteral(LOADWISE_DATADIR) + ").\" -> ok\n"
                         "status \"No tracks selected\"\n");
    EXPECT_EQ(r.err, "loadwise-cli: line 2: the program ended; the lines after it were not run\n");
}

// `answer save` is the Exit question's Save: Save As without a name, then the program ends;
// a question without a Save button refuses it.
TEST_F(ScriptRun, TheExitQuestionTakesSaveAndOtherQuestionsRefuseIt) {
    const QString d = folder.dir.path();
    ScriptResult r = run("type txtNewLang EN\nclick buttAddLang\nanswer save\nanswer-file \"" + d +
                         "/kept.crd3\"\nclick mnuFileExit\nprint status\n");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.split('\n', Qt::SkipEmptyParts),
              (QStringList{"message exclamation \"\" \"Changes will be lost unless the card file was saved.  Really exit?\" -> save",
                           "file-dialog save \"\" \"ZEV-300 Card files (*.crd3)|*.crd3\" \"" + home.path() + "\" \"\" -> \"" + d +
                               "/kept.crd3\""}))
        << r.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(d + "/kept.crd3"));
    EXPECT_EQ(r.err, "loadwise-cli: line 5: the program ended; the lines after it were not run\n");

    r = run("answer save\nclick mnuFileNew\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("this question has no Save button")) << r.err.toStdString();
}

TEST_F(ScriptRun, PrintsWindowsAndTheTabStripAsTheOperatorSeesThem) {
    const QString nul(QChar(0));
    const ScriptResult r = run("print frmAbout\nclick mnuHelpAbout\nprint frmAbout\nclick frmAbout.cmdOK\nprint frmAbout\n"
                               "tab 4\nanswer yes\nclick mnuFileNew\nprint Tabs\nprint FrameArea(4)\n"
                               "type txtNewLang EN\nset txtNewSpTitle \"a" + nul + "b\"\nprint txtNewSpTitle\nprint txtNewLang\n"
                               "click mnuHelpAbout\nkey frmAbout.lblTitle 13\nprint frmAbout\n");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.split('\n'), QStringList({
        "frmAbout enabled=1 visible=0 caption=\"About Loadwise\"",
        "window show frmAbout",
        "frmAbout enabled=1 visible=1 caption=\"About Loadwise\"",
        "window hide frmAbout",
        "frmAbout enabled=1 visible=0 caption=\"About Loadwise\"",
        "message exclamation \"\" \"You will lose any unsaved changes!  Continue? \" -> yes",
        // New brings page 1 to the front, and its tab with it
        "Tabs enabled=1 visible=1 tab=1",
        "FrameArea(4) enabled=1 visible=0 caption=\"Setup\"",
        // a character that is not escaped is printed as it is, the rest of the line after it
        "txtNewSpTitle enabled=1 visible=1 text=\"a" + nul + "b\"",
        "txtNewLang enabled=1 visible=1 text=\"EN\"",
        // Enter in the About box is its OK
        "window show frmAbout",
        "window hide frmAbout",
        "frmAbout enabled=1 visible=0 caption=\"About Loadwise\"",
        ""}));
}

// The card file, older card file and playlist dialogs propose the operator's folders, not
// the program's: the documents folder where the fresh home has one, else the home folder.
TEST_F(ScriptRun, FileDialogsProposeTheDocumentsFolderOrTheHomeFolder) {
    for (const bool documents : {false, true}) {
        SCOPED_TRACE(documents ? "with Documents" : "without Documents");
        if (documents) {
            ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Documents")));
        }
        const QString start = documents ? home.filePath(QStringLiteral("Documents")) : home.path();
        const ScriptResult r = run("answer-cancel\nclick mnuFileOpen\nanswer-cancel\nclick mnuFileSaveAs\n"
                                   "answer-cancel\nclick mnuFileImport\ntab 2\nanswer-cancel\nclick buttAddMuItunesPlaylist\n");
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
        for (const QString& line : lines) EXPECT_TRUE(line.endsWith("\"" + start + "\" \"\" -> cancel")) << line.toStdString();
    }
}

TEST_F(ScriptRun, TheSaveDialogAddsTheCardFileExtensionToANameWithout) {
    const ScriptResult r = run("answer-file %DIR%/weekly\nclick mnuFileSaveAs\nanswer-file %DIR%/other.CRD3\nclick mnuFileSaveAs\n");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString d = folder.dir.path();
    const QString dialog = "file-dialog save \"\" \"ZEV-300 Card files (*.crd3)|*.crd3\" \"" + home.path() + "\" ";
    EXPECT_EQ(r.out, dialog + "\"\" -> \"" + d + "/weekly.crd3\"\n" +
                     dialog + "\"" + d + "/weekly.crd3\" -> \"" + d + "/other.CRD3\"\n");
    EXPECT_TRUE(QFile::exists(d + "/weekly.crd3"));
    EXPECT_FALSE(QFile::exists(d + "/weekly"));
    EXPECT_TRUE(QFile::exists(d + "/other.CRD3"));
}

TEST_F(ScriptRun, ARowSelectedAgainRunsNoHandlerAsInTheWindow) {
    const QString gone = folder.mp3("gone.mp3");
    ASSERT_EQ(run("type txtNewLang EN\nclick buttAddLang\ntype txtNewSpTitle Hi\nclick buttAddSpTitle\n"
                  "select lstSpTitles 0\nselect lstLangs 0\nanswer-file %DIR%/gone.mp3\nclick buttAddSpFile\n"
                  "answer-file %DIR%/p.crd3\nclick mnuFileSave\n").code, 0);
    QFile::remove(gone);
    // The pair's file is gone: the first selection says so, the same row clicked again does not.
    const ScriptResult r = run("answer-file %DIR%/p.crd3\nclick mnuFileOpen\nselect lstSpTitles 0\nselect lstLangs 0\n"
                               "select lstLangs 0\nselect lstLangs \"EN\"\nselect lstSpTitles 0\n");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.count("message exclamation"), 1) << r.out.toStdString();
}

TEST_F(ScriptRun, EnterClicksTheWindowsDefaultButtonAndTypesNothing) {
    const ScriptResult r = run("type txtNewLang abcdefgh\ntype txtNewSpTitle x\nkey txtNewSpTitle 8\n"
                               "key txtNewLang 13\n"   // no default button: nothing, not even the full box's beep
                               "type txtNewSpTitle T\nkey txtNewLang 13\n"  // the title's Add holds the role
                               "print lstSpTitles\nprint lstLangs\nprint txtNewLang\n"
                               "key txtNewLang 8\nkey lstSpTitles 13\n"  // from a list, as from a box
                               "print lstLangs\n"
                               // a picture button with the focus acts on Enter itself
                               "type txtNewLang xy\nkey imgLangsUp 13\nprint lstLangs\n"
                               "key buttAddLang 32\nprint lstLangs\n"  // Space clicks the button itself
                               // Escape types nothing; in the display-text window it cancels
                               "key txtNewLang 27\ntab 4\nclick buttAdvancedSettings\n"
                               "set frmSystemText.txtSystemText(3) Mix\nkey frmSystemText.txtSystemText(3) 27\n");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "lstSpTitles enabled=1 visible=1 rows=\"T\"\nlstLangs enabled=1 visible=1 rows=\n"
                     "txtNewLang enabled=1 visible=1 text=\"abcdefgh\"\n"
                     "lstLangs enabled=1 visible=1 rows=\"abcdefg\"\n"
                     "beep\nlstLangs enabled=1 visible=1 rows=\"abcdefg\"\n"
                     "lstLangs enabled=1 visible=1 rows=\"abcdefg\" \"xy\"\n"
                     "window show frmSystemText\nwindow hide frmSystemText\n");
}

TEST_F(ScriptRun, KeysReachAnEditableChoiceBoxButNotAChoiceList) {
    const QString compose = "type txtNewSpTitle Hi\nclick buttAddSpTitle\ntype txtNewLang EN\nclick buttAddLang\n"
                            "select lstSpTitles 0\nselect lstLangs 0\nanswer-file %DIR%/welcome_en.mp3\nclick buttAddSpFile\n"
                            "tab 3\nselect lstTrigLeft 0\n";
    const ScriptResult r = run(compose + "select cmbGPSDist \"1.5\"\nkey cmbGPSDist 8\nkey cmbGPSDist 55\nprint cmbGPSDist\n");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith("cmbGPSDist enabled=1 visible=1 text=\"1.7\" rows=\"0.5\" \"1.0\" \"1.5\" \"2.0\" \"2.5\" "
                               "\"3.0\" \"3.5\" \"4.0\" \"4.5\" \"5\" \"10\" \"15\" \"20\" \"25\" \"50\" \"100\"\n"))
        << r.out.toStdString();
    const ScriptResult list = run(compose + "key cmbLatNS 8\n");
    EXPECT_EQ(list.code, 2);
    EXPECT_EQ(list.err, "loadwise-cli: line 11: cmbLatNS is a choice list: select one of its rows\n");
}

TEST_F(ScriptRun, ListsAnswersNoDialogTookWithoutFailing) {
    const ScriptResult r = run("answer yes\nanswer ok\nanswer-text \"a \"\"b\"\"\"\nanswer-cancel\nanswer-drive /media/card\n"
                         "click mnuHelpAbout\nprint frmAbout.Label2\nclick frmAbout.cmdOK\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "window show frmAbout\nfrmAbout.Label2 enabled=1 visible=1 caption=\"03.04\"\nwindow hide frmAbout\n");
    EXPECT_EQ(r.err, "loadwise-cli: unused answer: answer yes\n"
                     "loadwise-cli: unused answer: answer-text \"a \"\"b\"\"\"\n"
                     "loadwise-cli: unused answer: answer-cancel\n"
                     "loadwise-cli: unused answer: answer-drive \"/media/card\"\n");
}

}
