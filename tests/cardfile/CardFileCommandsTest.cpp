// New, Open, Save, Save As, Exit and closing, with their questions, dialogs and failures.
#include "CardBytes.h"
#include "cardfile/CardFileCommands.h"
#include "model/RecordKinds.h"
#include "support/TestCore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <gtest/gtest.h>

namespace {

const QString kLose = QStringLiteral("You will lose any unsaved changes!  Continue? ");
const QString kExit = QStringLiteral("Changes will be lost unless the card file was saved.  Really exit?");

struct CardFileCommandsTest : ::testing::Test {
    TestCore t;
    QString file = t.path(QStringLiteral("card.crd3"));
    QByteArray oneLang = CardBytes().t("lstLangs").e().e().t("EN").attrs(0, 0, 0).noTag().b;

    void addLanguage(const QString& name) { t.p().lstLangs.addItem(name); t.p().changed = true; }
    void expectQuestion(size_t i, const QString& text, MsgAnswer defaultButton) {
        ASSERT_GT(t.dialogs.messages.size(), i);
        const MessageRequest& m = t.dialogs.messages[i].request;
        EXPECT_EQ(m.text, text);
        EXPECT_EQ(m.icon, MsgIcon::Exclamation);
        EXPECT_EQ(m.buttons, MsgButtons::YesNo);
        EXPECT_EQ(m.defaultButton, defaultButton);
        EXPECT_TRUE(m.title.isEmpty());
    }
};

TEST_F(CardFileCommandsTest, NewAsksEvenWithoutChangesAndClearsOnYes) {
    addLanguage(QStringLiteral("EN"));
    t.p().changed = false;
    t.f().systemText.txtSystemText[0].setText(QStringLiteral("edited"));
    t.dialogs.answers = {MsgAnswer::No};
    t.f().mnuFileNew.click();
    expectQuestion(0, kLose, MsgAnswer::No);
    EXPECT_EQ(t.p().lstLangs.count(), 1);

    t.p().changed = true;
    t.dialogs.answers = {MsgAnswer::Yes};
    t.f().mnuFileNew.click();
    EXPECT_EQ(t.p().lstLangs.count(), 0);
    EXPECT_FALSE(t.p().changed);
    EXPECT_EQ(t.p().gpsTriggers[0].kind, QStringLiteral("empty"));
    EXPECT_EQ(t.f().systemText.txtSystemText[0].text(), QStringLiteral("edited"));
}

TEST_F(CardFileCommandsTest, SaveAsShowsTheDialogThenSaveUsesTheRememberedName) {
    t.dialogs.files.push_back(file);
    t.p().changed = true;
    t.f().mnuFileSave.click();  // no name yet: Save As
    ASSERT_EQ(t.dialogs.fileRequests.size(), 1u);
    const FileDialogRequest& r = t.dialogs.fileRequests[0];
    EXPECT_TRUE(r.save);
    EXPECT_EQ(r.filter, QStringLiteral("ZEV-300 Card files (*.crd3)|*.crd3"));
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_EQ(r.initialDir, t.p().startDir);
    EXPECT_EQ(r.defaultExt, QStringLiteral("crd3"));
    EXPECT_TRUE(r.overwritePrompt && r.pathMustExist && r.hideReadOnly);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_FALSE(t.p().changed);

    // The name survives a cancelled Open.
    t.f().mnuFileOpen.click();  // dialog cancelled
    addLanguage(QStringLiteral("FR"));
    t.f().mnuFileSave.click();
    EXPECT_EQ(t.dialogs.fileRequests.size(), 2u);  // only the Open dialog
    EXPECT_EQ(t.dialogs.fileRequests[1].fileName, file);
    EXPECT_TRUE(fileBytes(file).contains("FR"));
    EXPECT_FALSE(t.p().changed);

    // New forgets it: Save asks for a name rather than write the new project over the file
    // of the one before, which stays as it was when that dialog is cancelled.
    t.dialogs.answers = {MsgAnswer::Yes};
    t.f().mnuFileNew.click();
    const QByteArray before = fileBytes(file);
    addLanguage(QStringLiteral("DE"));
    t.f().mnuFileSave.click();  // Save As, cancelled
    ASSERT_EQ(t.dialogs.fileRequests.size(), 3u);
    EXPECT_TRUE(t.dialogs.fileRequests[2].save);
    EXPECT_TRUE(t.dialogs.fileRequests[2].fileName.isEmpty());
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_TRUE(t.p().changed);

    // A cancelled Save As writes nothing and keeps changed.
    t.p().changed = true;
    t.f().mnuFileSaveAs.click();
    EXPECT_TRUE(t.p().changed);
    EXPECT_TRUE(t.dialogs.messages.size() == 1u);  // only New's question
}

TEST_F(CardFileCommandsTest, OpenAsksFirstWhenChangedAndKeepsTheProjectUntilAFileIsChosen) {
    writeFile(file, oneLang);
    addLanguage(QStringLiteral("unsaved"));

    t.dialogs.answers = {MsgAnswer::No};
    t.f().mnuFileOpen.click();
    expectQuestion(0, kLose, MsgAnswer::No);
    EXPECT_TRUE(t.dialogs.fileRequests.empty());
    EXPECT_EQ(t.p().lstLangs.rows(), QStringList({"unsaved"}));

    t.dialogs.answers = {MsgAnswer::Yes};
    t.f().mnuFileOpen.click();  // dialog cancelled
    ASSERT_EQ(t.dialogs.fileRequests.size(), 1u);
    const FileDialogRequest& r = t.dialogs.fileRequests[0];
    EXPECT_FALSE(r.save);
    EXPECT_EQ(r.filter, QStringLiteral("ZEV-300 Card files (*.crd3)|*.crd3"));
    EXPECT_EQ(r.initialDir, t.p().startDir);
    EXPECT_TRUE(r.overwritePrompt && r.pathMustExist && r.hideReadOnly);
    EXPECT_EQ(t.p().lstLangs.rows(), QStringList({"unsaved"}));
    EXPECT_TRUE(t.p().changed);

    t.dialogs.answers = {MsgAnswer::Yes};
    t.dialogs.files.push_back(file);
    t.f().mnuFileOpen.click();
    EXPECT_EQ(t.p().lstLangs.rows(), QStringList({"EN"}));
    EXPECT_FALSE(t.p().changed);  // a file read whole is the project as saved
    EXPECT_EQ(t.dialogs.messages.size(), 3u);  // three questions, no warning

    // Unchanged: no question.
    t.p().changed = false;
    t.dialogs.files.push_back(file);
    t.f().mnuFileOpen.click();
    EXPECT_EQ(t.dialogs.messages.size(), 3u);
    EXPECT_FALSE(t.p().changed);
}

TEST_F(CardFileCommandsTest, OpenOfAFileThatCannotBeReadSaysSoAndKeepsTheProject) {
    addLanguage(QStringLiteral("kept"));
    t.p().changed = false;
    const QString missing = t.path(QStringLiteral("missing.crd3"));
    t.dialogs.files.push_back(missing);
    t.f().mnuFileOpen.click();
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].request.icon, MsgIcon::Exclamation);
    EXPECT_TRUE(t.dialogs.lastText().contains(missing));
    EXPECT_TRUE(t.dialogs.lastText().contains(QLatin1String("No such file or directory"))) << t.dialogs.lastText().toStdString();
    EXPECT_EQ(t.p().lstLangs.rows(), QStringList({"kept"}));
}

TEST_F(CardFileCommandsTest, ADamagedFileLoadsWhatCanBeReadAndWarns) {
    writeFile(file, oneLang + oneLang.left(25));
    t.dialogs.files.push_back(file);
    t.f().mnuFileOpen.click();
    EXPECT_EQ(t.p().lstLangs.rows(), QStringList({"EN"}));
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].request.icon, MsgIcon::Exclamation);
    EXPECT_TRUE(t.dialogs.lastText().contains(file));
    EXPECT_TRUE(t.dialogs.lastText().contains(QLatin1String("read only in part")));
    EXPECT_EQ(t->cardFile->fileName(), file);
}

TEST_F(CardFileCommandsTest, AFailedSaveSaysWhyKeepsChangedAndLeavesTheOldFileWhole) {
    t.dialogs.files.push_back(file);
    t.f().mnuFileSaveAs.click();
    const QByteArray old = fileBytes(file);
    ASSERT_FALSE(old.isEmpty());

    // A text the file cannot hold: refused, nothing written.
    t.p().lstSpTitles.addItem(QString(70000, QLatin1Char('x')));
    t.p().changed = true;
    t.f().mnuFileSave.click();
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].request.icon, MsgIcon::Exclamation);
    EXPECT_TRUE(t.dialogs.lastText().contains(file));
    EXPECT_TRUE(t.dialogs.lastText().contains(QLatin1String("65,535")));
    EXPECT_TRUE(t.dialogs.lastText().contains(QLatin1String("xxxxxxxx")));
    EXPECT_TRUE(t.p().changed);
    EXPECT_EQ(fileBytes(file), old);
    EXPECT_EQ(QDir(t.dir.path()).entryList({"card.crd3*"}, QDir::Files | QDir::Hidden), QStringList({"card.crd3"}));

    // A folder that does not exist: the system's reason.
    t.p().lstSpTitles.clear();
    const QString nowhere = t.path(QStringLiteral("no/such/folder/card.crd3"));
    t.dialogs.files.push_back(nowhere);
    t.f().mnuFileSaveAs.click();
    ASSERT_EQ(t.dialogs.messages.size(), 2u);
    EXPECT_TRUE(t.dialogs.lastText().contains(nowhere));
    EXPECT_TRUE(t.dialogs.lastText().contains(QLatin1String("No such file or directory"))) << t.dialogs.lastText().toStdString();
    EXPECT_TRUE(t.p().changed);

    // A file larger than Open reads (here a few thousand items sharing one long path) would
    // never open again: refused as the text above is, naming its size and the limit.
    CardRecord big;
    big.kind = CardValue(records::kSpeech);
    big.name = CardValue(QStringLiteral("Welcome"));
    big.group = CardValue(QStringLiteral("EN"));
    big.value = CardValue(QString(65000, QLatin1Char('p')));
    t.p().mediaItems.insert(t.p().mediaItems.end(), 4200, big);
    t.dialogs.files.push_back(file);
    t.f().mnuFileSaveAs.click();
    ASSERT_EQ(t.dialogs.messages.size(), 3u);
    EXPECT_EQ(t.dialogs.messages[2].request.icon, MsgIcon::Exclamation);
    EXPECT_TRUE(t.dialogs.lastText().startsWith(QStringLiteral("The card file %1 was not saved: it would be 273,").arg(file)))
        << t.dialogs.lastText().toStdString();
    EXPECT_TRUE(t.dialogs.lastText().contains(QLatin1String("at most 268,435,456 bytes (256 MB)")));
    EXPECT_TRUE(t.p().changed);
    EXPECT_EQ(fileBytes(file), old);
    EXPECT_EQ(QDir(t.dir.path()).entryList({"card.crd3*"}, QDir::Files | QDir::Hidden), QStringList({"card.crd3"}));
}

TEST_F(CardFileCommandsTest, ExitAndClosingAskOnlyWhenChanged) {
    EXPECT_TRUE(t->cardFile->Form_QueryUnload());
    t.f().mnuFileExit.click();
    EXPECT_TRUE(t->ended);
    EXPECT_TRUE(t.dialogs.messages.empty());

    TestCore u;
    u.p().changed = true;
    u.dialogs.answers = {MsgAnswer::No, MsgAnswer::No, MsgAnswer::Yes};
    u.f().mnuFileExit.click();
    ASSERT_EQ(u.dialogs.messages.size(), 1u);
    EXPECT_EQ(u.dialogs.messages[0].request.text, kExit);
    EXPECT_EQ(u.dialogs.messages[0].request.icon, MsgIcon::Exclamation);
    EXPECT_EQ(u.dialogs.messages[0].request.buttons, MsgButtons::YesNo);
    EXPECT_FALSE(u->ended);
    EXPECT_FALSE(u->cardFile->Form_QueryUnload());
    EXPECT_EQ(u.dialogs.messages[1].request.text, kExit);
    u.f().mnuFileExit.click();
    EXPECT_TRUE(u->ended);
}

// The Exit question (and closing the window) names its buttons, keeps the program by default,
// and Save ends it only when the project was written.
TEST_F(CardFileCommandsTest, TheExitQuestionExitsCancelsOrSavesFirst) {
    enum class Name { None, Known, NeedsDialog, Unwritable };
    struct Row {
        const char* what;
        std::optional<MsgAnswer> answer;      // none: the default button
        Name name;                            // what Save knows
        std::optional<QString> dialog;        // the Save As dialog's answer, when it is shown
        bool ends, written, dialogShown;
    };
    const QString other = t.path(QStringLiteral("other.crd3"));
    const QString nowhere = t.path(QStringLiteral("no/such/folder/card.crd3"));
    const Row rows[] = {
        {"exit without saving", MsgAnswer::Yes, Name::Known, {}, true, false, false},
        {"cancel", MsgAnswer::No, Name::Known, {}, false, false, false},
        {"the default is cancel", std::nullopt, Name::Known, {}, false, false, false},
        {"save to the known name", MsgAnswer::Save, Name::Known, {}, true, true, false},
        {"save without a name asks for one", MsgAnswer::Save, Name::None, other, true, true, true},
        {"save as cancelled keeps the program", MsgAnswer::Save, Name::None, std::nullopt, false, false, true},
        {"a file not read whole is saved through the dialog", MsgAnswer::Save, Name::NeedsDialog, other, true, true, true},
        {"a failed save keeps the program", MsgAnswer::Save, Name::Unwritable, {}, false, false, false},
    };
    for (const bool closing : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.what) + (closing ? " (closing the window)" : " (Exit)"));
            TestCore u;
            QFile::remove(file);
            QFile::remove(other);
            if (row.name == Name::Known || row.name == Name::NeedsDialog) u->cardFile->setFileName(file);
            if (row.name == Name::NeedsDialog) u->cardFile->requireSaveAs();
            if (row.name == Name::Unwritable) u->cardFile->setFileName(nowhere);
            u.p().lstLangs.addItem(QStringLiteral("EN"));
            u.p().changed = true;
            if (row.answer) u.dialogs.answers = {*row.answer};
            if (row.dialogShown) u.dialogs.files = {row.dialog};
            const bool ends = closing ? u->cardFile->Form_QueryUnload() : (u.f().mnuFileExit.click(), u->ended);
            EXPECT_EQ(ends, row.ends);
            ASSERT_FALSE(u.dialogs.messages.empty());
            const MessageRequest& q = u.dialogs.messages[0].request;
            EXPECT_EQ(q.text, kExit);
            EXPECT_EQ(q.icon, MsgIcon::Exclamation);
            EXPECT_EQ(q.buttons, MsgButtons::YesNo);
            EXPECT_EQ(q.yesText, QStringLiteral("Exit without saving"));
            EXPECT_EQ(q.noText, QStringLiteral("Cancel"));
            EXPECT_EQ(q.saveText, QStringLiteral("Save"));
            EXPECT_EQ(q.defaultButton, MsgAnswer::No);
            EXPECT_EQ(u.dialogs.fileRequests.size(), row.dialogShown ? 1u : 0u);
            const QString target = row.dialogShown ? other : file;
            EXPECT_EQ(QFileInfo::exists(target), row.written);
            EXPECT_EQ(u.p().changed, !row.written);
            // A failed save says why.
            if (row.name == Name::Unwritable) {
                EXPECT_TRUE(u.dialogs.lastText().contains(nowhere));
            }
        }
    }
}

// The questions before unsaved work is let go name their buttons; one for a file from outside
// names that file.
TEST_F(CardFileCommandsTest, TheDiscardQuestionNamesItsButtonsAndTheIncomingFile) {
    t.dialogs.files.push_back(file);
    t.f().mnuFileSaveAs.click();
    addLanguage(QStringLiteral("FR"));
    t.dialogs.answers = {MsgAnswer::No, MsgAnswer::No, MsgAnswer::Save};
    t->cardFile->mnuFileOpen_Path(file);
    t.f().mnuFileNew.click();
    // A Save answer to a question that has no Save button keeps the work, as No does.
    t->cardFile->mnuFileOpen_Path(file);
    ASSERT_EQ(t.dialogs.messages.size(), 3u);
    for (size_t i = 0; i < t.dialogs.messages.size(); ++i) {
        const ScriptedDialogs::Shown& shown = t.dialogs.messages[i];
        expectQuestion(i, kLose, MsgAnswer::No);
        EXPECT_EQ(shown.request.yesText, QStringLiteral("Discard changes"));
        EXPECT_EQ(shown.request.noText, QStringLiteral("Cancel"));
        EXPECT_TRUE(shown.request.saveText.isEmpty());
        EXPECT_EQ(shown.answer, MsgAnswer::No);
    }
    EXPECT_EQ(t.dialogs.messages[0].request.detail, QStringLiteral("The file to open: ") + file);
    EXPECT_TRUE(t.dialogs.messages[1].request.detail.isEmpty());
    EXPECT_EQ(t.p().lstLangs.count(), 1);
    EXPECT_TRUE(t.p().changed);
}

}
