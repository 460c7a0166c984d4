// Writing a card whose volume holds more than the card, and whose drive is a link pointed
// elsewhere while it is written: nothing outside the card changes.
#include "cardcreate/CardErrors.h"
#include "cardcreate/CardCreator.h"
#include "cardcreate/CardProject.h"
#include "cardcreate/TmpfsCard.h"
#include "cardcreate/TreeSnapshot.h"
#include "cardfile/CardFileCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QStringList cardNames(const QString& root) {
    return QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}
}  // namespace

// The card's volume holds more than the card (the card is a folder of it mounted a second
// time): files outside the card with hard links to them on the card, links on the card
// to them, and the drive given as a link that is pointed elsewhere while the card is
// written. Nothing outside the card changes, not even a mode, and the card is the one
// that was judged.
TEST(CardCreate, NothingOutsideTheCardChanges) {
    LW_NEED_TMPFS_CARD();
    enum class Retarget { Never, BeforeTheRun, BeforeTheErase, DuringTheCopy, MountInsideBeforeTheErase, BindOutsideBeforeTheErase };
    struct Case {
        const char* what;
        bool driveIsLink;
        Retarget retarget;
        bool settingsOnly;
        bool created;  // otherwise 516 at stage 9 and the card untouched
    };
    const Case cases[] = {
        {"hard links to files outside the card", false, Retarget::Never, false, true},
        {"settings only over hard links", false, Retarget::Never, true, true},
        {"a link drive", true, Retarget::Never, false, true},
        {"a link drive pointed elsewhere before the run", true, Retarget::BeforeTheRun, false, false},
        {"a link drive pointed elsewhere before the erase", true, Retarget::BeforeTheErase, false, true},
        {"a link drive pointed elsewhere during the copy", true, Retarget::DuringTheCopy, false, true},
        {"settings only, the link drive pointed elsewhere during the copy", true, Retarget::DuringTheCopy, true, true},
        // Another volume mounted on a folder of the card once the card was judged: it is
        // not entered, and nothing on it changes.
        {"a volume mounted inside the card before the erase", false, Retarget::MountInsideBeforeTheErase, false, false},
        // The same with a folder outside the card on the card's own volume (same device).
        {"a folder outside the card mounted inside it before the erase", false, Retarget::BindOutsideBeforeTheErase, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TmpfsCard volume(QStringLiteral("16m"));
        ASSERT_TRUE(volume.ok()) << volume.error().toStdString();
        CardProject cp;
        // Outside the card, on its volume: a private file and a locked folder.
        const QString secret = volume.path(QStringLiteral("outside/secret.txt"));
        writeFile(secret, "private bytes");
        ::chmod(QFile::encodeName(secret).constData(), 0600);
        writeFile(volume.path(QStringLiteral("outside/locked/kept.txt")), "kept");
        ::chmod(QFile::encodeName(volume.path(QStringLiteral("outside/locked"))).constData(), 0500);
        // On the card: the old files of an earlier card and other names of the files outside.
        QDir().mkpath(volume.path(QStringLiteral("card/DCIM/sub")));
        const QString cardDir = volume.path(QStringLiteral("card"));
        const QStringList hardLinks = {QStringLiteral("0007.cfg"), QStringLiteral("0002.xd3"),
                                       QStringLiteral("0000.crd3"), QStringLiteral("DCIM/sub/photo.jpg")};
        for (const QString& h : hardLinks)
            ASSERT_EQ(::link(QFile::encodeName(secret).constData(), QFile::encodeName(cardDir + u'/' + h).constData()), 0);
        QFile::link(secret, cardDir + QStringLiteral("/0002.hex"));
        QFile::link(volume.path(QStringLiteral("outside")), cardDir + QStringLiteral("/outside-folder"));
        ::chmod(QFile::encodeName(cardDir + QStringLiteral("/DCIM/sub")).constData(), 0500);
        BoundFolder card(cardDir);
        ASSERT_TRUE(card.ok()) << card.error().toStdString();
        // Elsewhere, on the system's volume: what the link drive may point to later.
        const QString elsewhere = cp.t.path(QStringLiteral("elsewhere"));
        writeFile(elsewhere + QStringLiteral("/notes.txt"), "notes");
        const QString link = cp.t.path(QStringLiteral("drive"));
        ASSERT_TRUE(QFile::link(card.root(), link));
        auto retarget = [&] {
            QFile::remove(link);
            QFile::link(elsewhere, link);
        };
        cp.p.cfDrive = CardValue(c.driveIsLink ? link : card.root());
        if (c.settingsOnly) cp.p.settingsOnly = true;
        if (c.retarget == Retarget::BeforeTheRun) retarget();
        if (c.retarget == Retarget::BeforeTheErase) cp.t.fs.afterCardVolume = [&](int) { retarget(); };
        // The inner volume: a read-only file and a locked folder.
        const QString inner = card.path(QStringLiteral("DCIM"));
        bool innerMounted = false;
        QMap<QString, QString> innerBefore;
        const bool mountsInside =
            c.retarget == Retarget::MountInsideBeforeTheErase || c.retarget == Retarget::BindOutsideBeforeTheErase;
        if (c.retarget == Retarget::BindOutsideBeforeTheErase)
            cp.t.fs.afterCardVolume = [&](int) {
                if (innerMounted || cp.p.errorStage.toInt() != card_stage::DriveCheck) return;
                ASSERT_EQ(::mount(QFile::encodeName(volume.path(QStringLiteral("outside"))).constData(),
                                  QFile::encodeName(inner).constData(), nullptr, MS_BIND, nullptr), 0);
                innerMounted = true;
                innerBefore = snapshot(inner);
            };
        if (c.retarget == Retarget::MountInsideBeforeTheErase)
            cp.t.fs.afterCardVolume = [&](int) {
                if (innerMounted || cp.p.errorStage.toInt() != card_stage::DriveCheck) return;
                ASSERT_EQ(::mount("lwinner", QFile::encodeName(inner).constData(), "tmpfs", 0, "size=64k"), 0);
                innerMounted = true;
                writeFile(inner + QStringLiteral("/kept.txt"), "kept");
                ::chmod(QFile::encodeName(inner + QStringLiteral("/kept.txt")).constData(), 0400);
                writeFile(inner + QStringLiteral("/locked/in.txt"), "in");
                ::chmod(QFile::encodeName(inner + QStringLiteral("/locked")).constData(), 0500);
                innerBefore = snapshot(inner);
            };
        // During the copy: once the progress shows the first track, or (settings only) as
        // the first file is copied.
        bool copying = false;
        auto duringTheCopy = [&] {
            if (c.retarget != Retarget::DuringTheCopy || copying) return;
            copying = true;
            retarget();
        };
        const auto sub = cp.t.f().create.Bar1.listen([&](ControlEvent, int) {
            if (cp.t.f().create.Bar1.value() >= 1) duringTheCopy();
        });
        if (c.settingsOnly) cp.t.fs.beforeCardCopy = [&](const QString&) { duringTheCopy(); };
        const QMap<QString, QString> outside = snapshot(volume.root(), {cardDir});
        const QMap<QString, QString> project = snapshot(cp.t.dir.path(), {cp.p.workDir, elsewhere, link});
        const QMap<QString, QString> beside = snapshot(elsewhere);
        const QMap<QString, QString> before = snapshot(card.root());

        cp.t.dialogs.answers = {MsgAnswer::Yes};
        EXPECT_EQ(cp.t->creator->createCard(), c.created)
            << cp.t.dialogs.messages[std::max<size_t>(cp.t.dialogs.messages.size(), 2) - 2].request.text.toStdString();

        EXPECT_EQ(snapshot(volume.root(), {cardDir}), outside);
        EXPECT_EQ(snapshot(cp.t.dir.path(), {cp.p.workDir, elsewhere, link}), project);
        EXPECT_EQ(snapshot(elsewhere), beside);
        if (c.retarget == Retarget::DuringTheCopy) { EXPECT_TRUE(copying); }
        if (mountsInside) {
            ASSERT_TRUE(innerMounted);
            EXPECT_TRUE(cp.failedWith(EXDEV, 101, card.path(QStringLiteral("DCIM: ")) + systemError(EXDEV)));
            EXPECT_EQ(snapshot(inner), innerBefore);
            EXPECT_EQ(cardNames(card.root()), QStringList{QStringLiteral("DCIM")});
            ::umount2(QFile::encodeName(inner).constData(), MNT_DETACH);
            continue;
        }
        if (!c.created) {
            EXPECT_TRUE(cp.failedWith(516, 9, QStringLiteral("CF Card not inserted")));
            EXPECT_EQ(snapshot(card.root()), before);
            continue;
        }
        EXPECT_EQ(cp.t.dialogs.lastText(), QStringLiteral("Card successfully created!"));
        QStringList expected = {QStringLiteral("0000.crd3"), QStringLiteral("0002.hex"), QStringLiteral("0002.xd3"),
                                QStringLiteral("0007.cfg"), QStringLiteral("9998.mp3")};
        if (c.settingsOnly) expected << QStringLiteral("DCIM") << QStringLiteral("outside-folder");
        else expected << QStringLiteral("0001.mp3") << QStringLiteral("0002.mp3") << QStringLiteral("0003.mp3");
        expected.sort();
        EXPECT_EQ(cardNames(card.root()), expected);
        EXPECT_EQ(fileBytes(card.path(QStringLiteral("0007.cfg"))), fileBytes(cp.config));
        EXPECT_EQ(fileBytes(card.path(QStringLiteral("0002.hex"))), fileBytes(cp.firmware));
        EXPECT_FALSE(QFileInfo(card.path(QStringLiteral("0002.hex"))).isSymLink());
        // The card file on the card is the project as saved after the run, the link drive
        // as the operator named it included.
        const QString saved = cp.t.path(QStringLiteral("after.crd3"));
        ASSERT_TRUE(cp.t->cardFile->savePath(saved).ok);
        EXPECT_EQ(fileBytes(card.path(QStringLiteral("0000.crd3"))), fileBytes(saved));
    }
}


// As an ordinary user (the tests run as root, whom no mode stops): read-only files, a
// folder without write permission and one without any permission on the card are erased.
TEST(CardErase, AnOrdinaryUserErasesReadOnlyFilesAndLockedFolders) {
    LW_NEED_TMPFS_CARD();
    constexpr uid_t kNobody = 65534;
    TmpfsCard card(QStringLiteral("1m,uid=65534,gid=65534,mode=0755"));
    ASSERT_TRUE(card.ok()) << card.error().toStdString();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setresgid(kNobody, kNobody, kNobody) != 0 || ::setresuid(kNobody, kNobody, kNobody) != 0) ::_exit(10);
        auto make = [&](const char* name, const char* bytes, mode_t mode) {
            QFile f(card.path(QString::fromLatin1(name)));
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) < 0) ::_exit(11);
            f.close();
            ::chmod(QFile::encodeName(f.fileName()).constData(), mode);
        };
        for (const char* folder : {"DCIM", "DCIM/sub", "none"})
            if (::mkdir(QFile::encodeName(card.path(QString::fromLatin1(folder))).constData(), 0755) != 0) ::_exit(12);
        make("top.txt", "t", 0400);
        make("DCIM/sub/photo.jpg", "p", 0444);
        make("none/f", "f", 0644);
        ::chmod(QFile::encodeName(card.path(QStringLiteral("DCIM/sub"))).constData(), 0500);
        ::chmod(QFile::encodeName(card.path(QStringLiteral("none"))).constData(), 0000);
        PosixFileSystem fs;
        CardRoot root;
        if (!PosixFileSystem::openCardFolder(card.root(), root)) ::_exit(13);
        const FsListing l = fs.listCardRoot(root);
        if (!l.ok || l.files != QStringList{QStringLiteral("top.txt")}) ::_exit(14);
        for (const QString& f : l.files)
            if (!fs.deleteCardFile(root, f)) ::_exit(15);
        for (const QString& f : l.folders)
            if (!fs.deleteCardFolder(root, f).status) ::_exit(16);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(cardNames(card.root()), QStringList());
}

// Names that are no UTF-8 (written in another code page) are erased like any other, and a
// name holding U+FFFD or a character beyond the first plane is not mistaken for one.
TEST(CardErase, NamesInAnotherCodePageAreErased) {
    LW_NEED_TMPFS_CARD();
    TmpfsCard card(QStringLiteral("1m"));
    ASSERT_TRUE(card.ok()) << card.error().toStdString();
    const QByteArray root = QFile::encodeName(card.root()) + '/';
    auto make = [&](const QByteArray& name) {
        const int fd = ::open((root + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0) << name.toHex().constData();
        ::close(fd);
    };
    make("\xff\xfe" "bad.mp3");
    make("caf\xe9.txt");
    make("\xef\xbf\xbd replaced.txt");      // U+FFFD itself
    make("\xf0\x9f\x8e\xb5 note.mp3");      // U+1F3B5
    make("\xed\xb3\x80 encoded gap.txt");   // the UTF-8 form of U+DCC0, no valid UTF-8
    ASSERT_EQ(::mkdir((root + "\xe9" "dir").constData(), 0755), 0);
    make("\xe9" "dir/\x80" "in");
    ASSERT_EQ(::symlink("/tmp", (root + "\xc3" "link").constData()), 0);
    PosixFileSystem fs;
    CardRoot r;
    ASSERT_TRUE(PosixFileSystem::openCardFolder(card.root(), r));
    const FsListing l = fs.listCardRoot(r);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.files.size(), 6);
    EXPECT_EQ(l.folders.size(), 1);
    for (const QString& f : l.files) EXPECT_TRUE(fs.deleteCardFile(r, f).ok) << f.toStdString();
    for (const QString& f : l.folders) EXPECT_TRUE(fs.deleteCardFolder(r, f).status.ok) << f.toStdString();
    EXPECT_EQ(cardNames(card.root()), QStringList());
}
