// Open of files that are not whole card files, what Save does after them, what New and Open
// leave on the pages, and forged files whose references only filler slots would match.
#include "CardBytes.h"
#include "cardfile/CardFileCommands.h"
#include "content/MusicContent.h"
#include "content/SpeechContent.h"
#include "form/StartUp.h"
#include "support/TestCore.h"

#include <QDir>
#include <map>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QByteArray lang(const char* name) { return CardBytes().t("lstLangs").e().e().t(name).attrs(0, 0, 0).noTag().b; }

// The start of an MP3 file: an ID3v2 header, then MPEG frames.
QByteArray mp3Bytes() {
    return QByteArray("ID3\x04\x00\x00\x00\x00\x00\x00", 10) + silentMp3(4);
}

TEST(OpenInputs, WhatOpenLoadsAndWhereSaveWritesNext) {
    const QByteArray whole = CardBytes().filler().b + lang("EN") + lang("FR");
    enum class Next { SavesToThePreviousFile, AsksForAName, SavesInPlace };
    struct Case {
        const char* what;
        QByteArray bytes;      // ignored for the pipe
        bool pipe;
        const char* message;   // part of the message shown, "" for none
        QStringList langs;     // after Open
        Next save;
    };
    const Case cases[] = {
        {"an MP3 file", mp3Bytes(), false, "is not a ZEV-300 card file", {"kept"}, Next::SavesToThePreviousFile},
        {"a text file", "Dear operator,\r\nthis is no card.\r\n", false, "is not a ZEV-300 card file", {"kept"}, Next::SavesToThePreviousFile},
        {"an empty file", {}, false, "is not a ZEV-300 card file", {"kept"}, Next::SavesToThePreviousFile},
        {"a named pipe", {}, true, "could not be opened: Is a named pipe", {"kept"}, Next::SavesToThePreviousFile},
        {"a cut card file", whole.left(whole.size() - 5), false, "read only in part", {"EN"}, Next::AsksForAName},
        {"a whole card file", whole, false, "", {"EN", "FR"}, Next::SavesInPlace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestCore t;
        const QString previous = t.path(QStringLiteral("previous.crd3"));
        const QString input = t.path(QStringLiteral("input.mp3"));
        t.p().lstLangs.addItem(QStringLiteral("kept"));
        t.dialogs.files.push_back(previous);
        t.f().mnuFileSaveAs.click();
        const QByteArray previousBytes = fileBytes(previous);
        if (c.pipe) ASSERT_EQ(::mkfifo(QFile::encodeName(input).constData(), 0600), 0);
        else writeFile(input, c.bytes);

        t.dialogs.files.push_back(input);
        t.f().mnuFileOpen.click();
        if (*c.message) {
            ASSERT_EQ(t.dialogs.messages.size(), 1u);
            EXPECT_TRUE(t.dialogs.lastText().contains(QLatin1String(c.message))) << t.dialogs.lastText().toStdString();
            EXPECT_TRUE(t.dialogs.lastText().contains(input));
            EXPECT_EQ(t.dialogs.messages[0].request.icon, MsgIcon::Exclamation);
        } else {
            EXPECT_TRUE(t.dialogs.messages.empty());
        }
        EXPECT_EQ(t.p().lstLangs.rows(), c.langs);

        // Save after the Open, with its dialog (if shown) cancelled.
        t.p().changed = true;
        const size_t dialogs = t.dialogs.fileRequests.size();
        t.dialogs.files.push_back(std::nullopt);
        t.f().mnuFileSave.click();
        const QByteArray inputAfter = c.pipe ? QByteArray() : fileBytes(input);
        switch (c.save) {
        case Next::SavesToThePreviousFile:
            EXPECT_EQ(t.dialogs.fileRequests.size(), dialogs);
            EXPECT_EQ(t->cardFile->fileName(), previous);
            EXPECT_FALSE(t.p().changed);
            EXPECT_EQ(fileBytes(previous), previousBytes);  // the same project again
            if (!c.pipe) {
                EXPECT_EQ(inputAfter, c.bytes);
            }
            break;
        case Next::AsksForAName: {
            ASSERT_EQ(t.dialogs.fileRequests.size(), dialogs + 1);
            const FileDialogRequest& r = t.dialogs.fileRequests.back();
            EXPECT_TRUE(r.save && r.overwritePrompt);
            EXPECT_EQ(r.fileName, input);  // proposed, guarded by the overwrite question
            EXPECT_TRUE(t.p().changed);
            EXPECT_EQ(inputAfter, c.bytes);
            // Still asks after New; a Save As ends it.
            t.dialogs.answers = {MsgAnswer::Yes};
            t.f().mnuFileNew.click();
            t.dialogs.files.push_back(std::nullopt);
            t.f().mnuFileSave.click();
            EXPECT_EQ(t.dialogs.fileRequests.size(), dialogs + 2);
            const QString other = t.path(QStringLiteral("other.crd3"));
            t.dialogs.files.push_back(other);
            t.f().mnuFileSaveAs.click();
            t.f().mnuFileSave.click();
            EXPECT_EQ(t.dialogs.fileRequests.size(), dialogs + 3);
            EXPECT_EQ(fileBytes(input), c.bytes);
            EXPECT_TRUE(QFile::exists(other));
            break;
        }
        case Next::SavesInPlace:
            EXPECT_EQ(t.dialogs.fileRequests.size(), dialogs);
            EXPECT_FALSE(t.p().changed);
            EXPECT_EQ(t->cardFile->fileName(), input);
            EXPECT_TRUE(inputAfter.startsWith(CardBytes().filler().b + lang("EN") + lang("FR")));
            break;
        }
    }
}

// New and Open show nothing of the project before, and leave changed where it belongs.
TEST(ProjectClear, NewAndOpenLeaveNoTextOfTheProjectBefore) {
    TestCore t;
    SpeechControls& s = t.f().speech;
    MusicControls& m = t.f().music;
    s.txtNewLang.setText(QStringLiteral("EN"));
    t->speech->buttAddLang_Click();
    s.txtNewSpTitle.setText(QStringLiteral("Hello"));
    t->speech->buttAddSpTitle_Click();
    t.p().lstSpTitles.setListIndex(0);
    t.p().lstLangs.setListIndex(0);
    t.dialogs.files.push_back(t.makeFile(QStringLiteral("hello.mp3"), 1500000));
    s.buttAddSpFile.click();
    m.txtNewMuList.setText(QStringLiteral("Rock"));
    t->music->buttAddMuList_Click();
    m.txtNewMuTrack.setText(QStringLiteral("One"));
    t->music->buttAddMuTrack_Click();
    t->music->shownTracks().setListIndex(0);
    const QString one = t.makeFile(QStringLiteral("one.mp3"), 2500000);
    t.tags.table[one] = Mp3Tags{{QStringLiteral("Title"), QStringLiteral("Artist"), QStringLiteral("Album")}, {}};
    t.dialogs.files.push_back(one);
    m.buttAddMuFile.click();
    t.f().Tabs.select(4);
    ASSERT_EQ(s.lblSpFilesize.caption(), QStringLiteral("1.5 MB"));
    ASSERT_EQ(m.lblMP3tagTitle.caption(), QStringLiteral("Title"));
    ASSERT_EQ(t.p().lstDefaultLangs.rows(), QStringList({"EN"}));
    const QString withMusic = t.path(QStringLiteral("music.crd3"));
    ASSERT_TRUE(t->cardFile->savePath(withMusic).ok);
    const QString noMusic = t.path(QStringLiteral("speech.crd3"));
    writeFile(noMusic, CardBytes().filler().b + lang("DE"));

    auto expectNothingShown = [&](const char* musicSize) {
        EXPECT_EQ(s.txtSpeechFile.text(), QString());
        EXPECT_EQ(s.lblSpFilesize.caption(), QStringLiteral("0 MB"));
        EXPECT_EQ(m.txtMuFile.text(), QString());
        EXPECT_EQ(m.lblMuFileSize.caption(), QLatin1String(musicSize));
        EXPECT_EQ(m.lblMP3tagTitle.caption(), QString());
        EXPECT_EQ(m.lblMP3tagArtist.caption(), QString());
        EXPECT_EQ(m.lblMP3tagAlbum.caption(), QString());
        EXPECT_FALSE(s.buttAddSpFile.enabled());
        EXPECT_FALSE(m.buttAddMuFile.enabled());
    };
    {
        SCOPED_TRACE("New");
        t.dialogs.answers = {MsgAnswer::Yes};
        t.f().mnuFileNew.click();
        expectNothingShown("0 MB");
        EXPECT_TRUE(t.p().lstDefaultLangs.rows().isEmpty());
        EXPECT_FALSE(t.p().changed);
    }
    {
        SCOPED_TRACE("Open from the Setup page of a file without music");
        t.f().Tabs.select(4);
        t.dialogs.files.push_back(noMusic);
        t.f().mnuFileOpen.click();
        expectNothingShown("0 MB");
        EXPECT_EQ(t.p().lstDefaultLangs.rows(), QStringList({"DE"}));
        EXPECT_FALSE(t.p().changed);
    }
    {
        SCOPED_TRACE("Open of a file with music, again after a track was shown");
        t.dialogs.files.push_back(withMusic);
        t.f().mnuFileOpen.click();
        t->music->shownTracks().setListIndex(0);
        ASSERT_EQ(m.lblMP3tagTitle.caption(), QStringLiteral("Title"));
        EXPECT_FALSE(t.p().changed);  // showing a track is no edit
        t.dialogs.files.push_back(withMusic);
        t.f().mnuFileOpen.click();
        expectNothingShown("0 MB");  // the list selected at the end has no track selected
        EXPECT_EQ(t.p().lstDefaultLangs.rows(), QStringList({"EN"}));
        EXPECT_FALSE(t.p().changed);  // read whole: the lists made while reading are no edit
    }
    EXPECT_TRUE(t.dialogs.messages.size() == 1u);  // only the question of New
}

// Forged files whose references match only a filler slot or the spare list slot.
TEST(ForgedReferences, FillerSlotsAndTheSpareListSlotAreNoItems) {
    TestCore t;
    const QString fixtures = QStringLiteral(CARDFILE_FIXTURES);

    // A list named "" and then a list B: each shows its own track.
    ASSERT_FALSE(t->cardFile->openPath(fixtures + QStringLiteral("/open-empty-list-name-tracks-move.crd3")).damaged);
    ASSERT_EQ(t.p().lstMuList.rows(), QStringList({"", "B"}));
    t.p().lstMuList.setListIndex(1);
    EXPECT_EQ(t->music->shownTracks().rows(), QStringList({"X"}));
    t.p().lstMuList.setListIndex(0);
    EXPECT_EQ(t->music->shownTracks().rows(), QStringList({"A"}));
    t->music->shownTracks().setListIndex(0);
    EXPECT_EQ(t.f().music.txtMuFile.text(), QStringLiteral("/a.mp3"));
    // A list added now gets a track list of its own.
    t.f().music.txtNewMuList.setText(QStringLiteral("C"));
    t->music->buttAddMuList_Click();
    EXPECT_TRUE(t->music->shownTracks().rows().isEmpty());

    // A power-up with an odd tag and no name or group matches only the filler slot 0.
    ASSERT_FALSE(t->cardFile->openPath(fixtures + QStringLiteral("/image-powerup-odd-tag-dangling-0002.crd3")).damaged);
    EXPECT_EQ(t.p().powerUp.kind, QStringLiteral("empty"));

    // The same for triggers and GPS triggers that name nothing.
    const QByteArray nothing = CardBytes()
        .t("dtrig").e().e().t("music").attrs(0, 0, 0).tag("0   ")
        .t("gtrigs").e().e().t("051" "30.000" "000" "07.500").attrs(0, 0, 0).tag("001 ")
        .t("gtrigs").e().t("!speech!").t("051" "30.000" "000" "07.500").attrs(0, 0, 0).tag("001 ").b;
    const QString file = t.path(QStringLiteral("nothing.crd3"));
    writeFile(file, nothing);
    ASSERT_FALSE(t->cardFile->openPath(file).damaged);
    EXPECT_EQ(t.p().triggers[0].value, QStringLiteral("empty"));
    ASSERT_EQ(t.p().gpsTriggers.size(), 3u);
    EXPECT_TRUE(t.p().gpsTriggers[0].kind.toText().isEmpty());  // the filler itself stays
    EXPECT_EQ(t.p().gpsTriggers[1].kind, QStringLiteral("empty"));
    EXPECT_EQ(t.p().gpsTriggers[2].kind, QStringLiteral("empty"));
}

// How card files reach the disk: whole regular files in, whole synced files out.
TEST(CardFileStorage, ReadFileTakesOnlyRegularFilesUpToALimit) {
    QTemporaryDir dir;
    PosixFileSystem fs;
    const QString small = dir.filePath(QStringLiteral("small.crd3"));
    writeFile(small, "0123456789");
    const QString pipe = dir.filePath(QStringLiteral("pipe.crd3"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Case { QString path; int64_t limit; int code; const char* reason; };
    const Case cases[] = {
        {small, 10, 0, ""},
        {small, 9, EFBIG, "too large"},
        {pipe, 10, EINVAL, "named pipe"},
        {dir.path(), 10, EINVAL, "Is a directory"},
        {QStringLiteral("/dev/zero"), 10, EINVAL, "device"},
        {dir.filePath(QStringLiteral("missing.crd3")), 10, ENOENT, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QByteArray bytes("left over");
        const FsStatus s = fs.readFile(c.path, bytes, c.limit);
        EXPECT_EQ(s.ok, c.code == 0);
        EXPECT_EQ(s.code, c.code);
        EXPECT_TRUE(s.error.contains(QLatin1String(c.reason))) << s.error.toStdString();
        EXPECT_EQ(bytes, c.code == 0 ? QByteArray("0123456789") : QByteArray());
    }
}

TEST(CardFileStorage, WriteFileAtomicReplacesTheWholeFileAndLeavesNoTemporary) {
    QTemporaryDir dir;
    PosixFileSystem fs;
    const QString file = dir.filePath(QStringLiteral("card.crd3"));
    auto mode = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        return st.st_mode & 0777;
    };
    // A new file gets the permissions the user's umask gives; a replaced one keeps its own.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(fs.writeFileAtomic(file, "first"));
    ::umask(mask);
    EXPECT_EQ(mode(), 0644u);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    ASSERT_TRUE(fs.writeFileAtomic(file, "second"));
    EXPECT_EQ(fileBytes(file), QByteArray("second"));
    EXPECT_EQ(mode(), 0640u);

    // A link is followed: the file it names is replaced and the link stays.
    const QString link = dir.filePath(QStringLiteral("link.crd3"));
    ASSERT_TRUE(QFile::link(file, link));
    ASSERT_TRUE(fs.writeFileAtomic(link, "third"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(fileBytes(file), QByteArray("third"));

    // The longest name a folder takes is written too.
    const QString longest = dir.filePath(QString(250, QLatin1Char('n')) + QStringLiteral(".crd3"));
    const FsStatus written = fs.writeFileAtomic(longest, "long");
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    EXPECT_EQ(fileBytes(longest), QByteArray("long"));
    ASSERT_TRUE(QFile::remove(longest));

    const FsStatus s = fs.writeFileAtomic(dir.filePath(QStringLiteral("no/folder/card.crd3")), "x");
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.code, ENOENT);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"card.crd3", "link.crd3"}));
}

// A card file is written only over a regular file: a named pipe or a folder of the chosen
// name, or one a link names, stays what it was, and no temporary is left beside it.
TEST(CardFileStorage, WriteFileAtomicNeverReplacesWhatIsNoRegularFile) {
    QTemporaryDir dir;
    PosixFileSystem fs;
    const QString pipe = dir.filePath(QStringLiteral("pipe.crd3"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString link = dir.filePath(QStringLiteral("link.crd3"));
    ASSERT_TRUE(QFile::link(pipe, link));
    const QString folder = dir.filePath(QStringLiteral("folder.crd3"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.crd3")));
    struct Case { QString path; const char* reason; };
    for (const Case& c : {Case{pipe, "named pipe"}, Case{link, "named pipe"}, Case{folder, "Is a directory"}}) {
        SCOPED_TRACE(c.path.toStdString());
        const FsStatus s = fs.writeFileAtomic(c.path, "card");
        EXPECT_FALSE(s.ok);
        EXPECT_TRUE(s.error.contains(QLatin1String(c.reason))) << s.error.toStdString();
    }
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList({"folder.crd3", "link.crd3", "pipe.crd3"}));
}

// Open asks the file system about each MP3 file at most twice, however many lists it adds,
// and the totals it leaves are those of the whole project.
TEST(OpenQueries, EachFileAtMostTwiceAndTheTotalsOnce) {
    struct CountingFileSystem : PosixFileSystem {
        std::map<QString, int> sizes;
        FsSize fileSize(const QString& path) override {
            ++sizes[path];
            return PosixFileSystem::fileSize(path);
        }
        FsSize countedFileSize(const QString& path, CountedFile& last) override {
            ++sizes[path];
            return PosixFileSystem::countedFileSize(path, last);
        }
    };
    TestCore t;
    CountingFileSystem fs;
    Core core{Platform{t.dialogs, fs, t.tags, nullptr, t.dir.path()}};
    core.p.workDir = t.path(QStringLiteral("work"));
    core.startUp->Form_Load();

    CardBytes b;
    b.filler().filler();
    int64_t total = 0;
    int files = 0;
    for (int list = 0; list < 40; ++list)
        for (int track = 0; track < 3; ++track) {
            const int bytes = 1000 + files;
            const QString path = t.makeFile(QStringLiteral("mp3/%1.mp3").arg(files++), bytes);
            total += bytes;
            b.t("music").t(QByteArray("T") + QByteArray::number(track)).t(QByteArray("L") + QByteArray::number(list))
                .t(path.toUtf8()).attrs(0, -1, 0).noTag();
        }
    const QString card = t.path(QStringLiteral("lists.crd3"));
    writeFile(card, b.b);
    ASSERT_TRUE(core.cardFile->openPath(card).ok);
    ASSERT_EQ(int(fs.sizes.size()), files);
    for (const auto& [path, n] : fs.sizes) EXPECT_LE(n, 2) << path.toStdString();
    EXPECT_EQ(core.p.totalBytes.toText().toLongLong(), total);
    EXPECT_EQ(core.p.trackCount.toText().toInt(), files);
    EXPECT_EQ(core.p.lstMuList.count(), 40);
}

}
