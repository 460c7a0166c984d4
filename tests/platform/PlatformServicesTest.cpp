#include "platform/FileFilter.h"
#include "platform/FileSystem.h"
#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(FileFilter, ParsesPairsAndMatchesAnyLetterCase) {
    const auto pairs = filefilter::parse("ZEV-300 Card files (*.crd3)|*.crd3|MP3 files (*.mp3)|*.mp3");
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].first, "ZEV-300 Card files (*.crd3)");
    EXPECT_EQ(pairs[1].second, "*.mp3");
    EXPECT_TRUE(filefilter::matches("Song.MP3", "*.mp3"));
    EXPECT_TRUE(filefilter::matches("song.Mp3", "*.mp3"));
    EXPECT_FALSE(filefilter::matches("song.mp3.txt", "*.mp3"));
}

TEST(PosixFileSystem, FailuresCarryTheSystemsDescription) {
    QTemporaryDir dir;
    PosixFileSystem fs;
    const QString missing = dir.filePath("none.mp3");
    const FsSize size = fs.fileSize(missing);
    EXPECT_FALSE(size.ok());
    EXPECT_EQ(size.error, "No such file or directory");
    EXPECT_EQ(fs.copyFile(missing, dir.filePath("x")).error, "No such file or directory");

    const QString a = dir.filePath("a.bin");
    QFile f(a);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("12345");
    f.close();
    EXPECT_EQ(*fs.fileSize(a).bytes, 5);
    const QString deep = dir.filePath("x/y/z");
    ASSERT_TRUE(fs.makeFolders(deep).ok);
    ASSERT_TRUE(fs.copyFile(a, deep + "/b.bin").ok);
    ASSERT_TRUE(fs.copyFile(a, deep + "/b.bin").ok);  // replaces
    const FsListing l = fs.listFolder(dir.path());
    EXPECT_EQ(l.files, QStringList{"a.bin"});
    EXPECT_EQ(l.folders, QStringList{"x"});
    QFile::setPermissions(deep + "/b.bin", QFileDevice::ReadOwner);
    EXPECT_TRUE(fs.deleteFolderForced(dir.filePath("x")).ok);
    EXPECT_FALSE(fs.folderExists(dir.filePath("x")));
    EXPECT_EQ(fs.volumeTotalSize(dir.filePath("nowhere")).state, VolumeSize::State::NotReady);
    EXPECT_EQ(fs.volumeTotalSize(dir.path()).state, VolumeSize::State::Ok);
}

// The counting look-up answers what fileSize answers, however the file's status changes
// between two look-ups, its readability kept from the last one included. As an ordinary
// user (no mode stops root), each answer taken as judged long after the file's last change.
TEST(PosixFileSystem, CountedSizeIsTheFileSizeAsTheStatusChanges) {
    constexpr uid_t kNobody = 65534;
    QTemporaryDir dir;
    const QString folder = dir.filePath("shared");
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    const auto rootFile = [&](const char* name, mode_t mode) {
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(int(mode), 'r'));
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(f.fileName()).constData(), mode), 0);
    };
    rootFile("root-private.mp3", 0600);
    rootFile("root-public.mp3", 0644);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setresgid(kNobody, kNobody, kNobody) != 0 || ::setresuid(kNobody, kNobody, kNobody) != 0) ::_exit(100);
        const QByteArray path = QFile::encodeName(folder + "/song.mp3");
        const auto mode = [&](mode_t m) { (void)::chmod(path.constData(), m); };
        const auto replaceBy = [&](const char* name) {
            (void)::rename(QFile::encodeName(folder + "/" + name).constData(), path.constData());
        };
        const std::function<void()> steps[] = {
            [&] {
                QFile f(QFile::decodeName(path));
                if (!f.open(QIODevice::WriteOnly) || f.write("12345") != 5) ::_exit(101);
            },
            [] {},  // unchanged
            [&] { mode(0000); },
            [] {},
            [&] { mode(0400); },
            [&] { mode(0400); },  // the same mode again
            [&] { mode(0200); },
            [&] { replaceBy("root-private.mp3"); },
            [] {},
            [&] { replaceBy("root-public.mp3"); },
            [&] { (void)::unlink(path.constData()); },
            [&] { (void)::mkdir(path.constData(), 0755); },
        };
        PosixFileSystem fs;
        CountedFile last;
        int step = 0;
        for (const auto& change : steps) {
            ++step;
            change();
            const FsSize counted = fs.countedFileSize(QFile::decodeName(path), last);
            const FsSize plain = fs.fileSize(QFile::decodeName(path));
            if (counted.bytes != plain.bytes || counted.error != plain.error) ::_exit(step);
            last.judgedNs = last.changedNs + int64_t(10) * 1000000000;
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the answers differ at that step";
}

// With the folders held for a count, each file is looked up from its folder, and the answer
// is still the one the whole path gives: links (relative ones resolve in their folder),
// a missing or unsearchable folder, something other than a file, an unreadable file, a path
// too long, paths without an entry name. Each hold opens its folders anew: a folder renamed,
// replaced or mounted over between two counts is seen by the next. As root, then as an
// ordinary user, in a child of its own mount namespace.
TEST(PosixFileSystem, CountedSizeFromItsHeldFolderIsTheSizeByPath) {
    constexpr uid_t kNobody = 65534;
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const auto at = [&](const QString& name) { return QFile::encodeName(dir.filePath(name)); };
    const auto file = [&](const QString& name, int bytes, mode_t mode) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, 'x'));
        f.close();
        ASSERT_EQ(::chmod(at(name).constData(), mode), 0);
    };
    for (const char* folder : {"a", "a/sub", "b", "locked"}) ASSERT_EQ(::mkdir(at(folder).constData(), 0755), 0);
    ASSERT_EQ(::chmod(at("locked").constData(), 0700), 0);
    file("a/file.mp3", 5, 0644);
    file("a/private.mp3", 7, 0600);
    file("b/other.mp3", 9, 0644);
    file("locked/file.mp3", 11, 0644);
    ASSERT_EQ(::symlink("file.mp3", at("a/relative.mp3").constData()), 0);
    ASSERT_EQ(::symlink(at("b/other.mp3").constData(), at("a/absolute.mp3").constData()), 0);
    ASSERT_EQ(::symlink("nothing.mp3", at("a/dangling.mp3").constData()), 0);
    ASSERT_EQ(::symlink("loop.mp3", at("a/loop.mp3").constData()), 0);
    ASSERT_EQ(::symlink("a", at("a-link").constData()), 0);
    ASSERT_EQ(::mkfifo(at("a/pipe.mp3").constData(), 0644), 0);
    QString tooLong = dir.filePath("a");
    while (tooLong.size() < 4200) tooLong += QStringLiteral("/x");
    const QStringList paths{
        dir.filePath("a/file.mp3"), dir.filePath("a/relative.mp3"), dir.filePath("a/absolute.mp3"),
        dir.filePath("a/dangling.mp3"), dir.filePath("a/loop.mp3"), dir.filePath("a/missing.mp3"),
        dir.filePath("nowhere/file.mp3"), dir.filePath("a/file.mp3/file.mp3"), dir.filePath("a-link/file.mp3"),
        dir.filePath("a/../b/other.mp3"), dir.filePath("a//file.mp3"), dir.filePath("a/sub"),
        dir.filePath("a/pipe.mp3"), dir.filePath("a/."), dir.filePath("a/.."), dir.filePath("a/"),
        dir.filePath("a/private.mp3"), dir.filePath("locked/file.mp3"), tooLong + "/file.mp3",
        QStringLiteral("a/file.mp3"), QStringLiteral("/dev/null"), QStringLiteral("/"), QString()};
    // The first path whose counted answer differs from the plain one (1-based), 0 for none.
    const auto firstDifference = [&](PosixFileSystem& fs) {
        fs.holdCountFolders();
        for (int i = 0; i < paths.size(); ++i) {
            CountedFile last;
            const FsSize counted = fs.countedFileSize(paths[i], last);
            const FsSize plain = fs.fileSize(paths[i]);
            if (counted.bytes != plain.bytes || counted.error != plain.error) return i + 1;
        }
        fs.releaseCountFolders();
        // Asked together, so many that several threads look them up: the same answers,
        // also for files already known.
        constexpr int kTimes = 40;
        std::vector<CountedFile> lasts(paths.size() * kTimes);
        std::vector<FsSize> answers(lasts.size());
        for (int round = 0; round < 2; ++round) {
            std::vector<CountAsk> asks;
            for (size_t i = 0; i < lasts.size(); ++i) asks.push_back({paths[int(i % paths.size())], &lasts[i], &answers[i]});
            fs.holdCountFolders();
            fs.countFileSizes(asks);
            fs.releaseCountFolders();
            for (size_t i = 0; i < lasts.size(); ++i) {
                const FsSize plain = fs.fileSize(asks[i].path);
                if (answers[i].bytes != plain.bytes || answers[i].error != plain.error) return 200 + int(i % paths.size());
            }
        }
        return 0;
    };
    const auto countOf = [&](PosixFileSystem& fs, const QString& path) {
        fs.holdCountFolders();
        CountedFile last;
        const FsSize size = fs.countedFileSize(path, last);
        fs.releaseCountFolders();
        return size.bytes.value_or(-1);
    };
    PosixFileSystem fs;
    EXPECT_EQ(firstDifference(fs), 0) << "as root";
    EXPECT_EQ(countOf(fs, dir.filePath("b/other.mp3")), 9);
    ASSERT_TRUE(QDir().rename(dir.filePath("b"), dir.filePath("b-old")));
    ASSERT_EQ(::mkdir(at("b").constData(), 0755), 0);
    file("b/other.mp3", 3, 0644);
    EXPECT_EQ(countOf(fs, dir.filePath("b/other.mp3")), 3) << "a folder replaced";

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PosixFileSystem inChild;
        // A volume mounted over the folder, then over the file itself.
        if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0) {
            if (::mount("lwcount", at("b").constData(), "tmpfs", 0, "size=1m") != 0) ::_exit(101);
            QFile mounted(dir.filePath("b/other.mp3"));
            if (!mounted.open(QIODevice::WriteOnly) || mounted.write("12345678901234") != 14) ::_exit(102);
            mounted.close();
            if (countOf(inChild, dir.filePath("b/other.mp3")) != 14) ::_exit(103);
            if (::mount(at("a/file.mp3").constData(), at("b/other.mp3").constData(), nullptr, MS_BIND, nullptr) != 0)
                ::_exit(104);
            if (countOf(inChild, dir.filePath("b/other.mp3")) != 5) ::_exit(105);
        }
        if (::setresgid(kNobody, kNobody, kNobody) != 0 || ::setresuid(kNobody, kNobody, kNobody) != 0) ::_exit(100);
        ::_exit(firstDifference(inChild));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "as an ordinary user: the answers differ at that path, or a mount was missed";
}

// Files asked together from more folders than a count holds open at once: each answer is
// that of its own path, also where the folders held are let go of midway, and where no
// further thread can be started (an ordinary user at the limit of processes, in a child).
TEST(PosixFileSystem, CountedSizesOfManyFoldersAskedTogether) {
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    constexpr int kFolders = 700;
    QStringList paths;
    for (int f = 0; f < kFolders; ++f) {
        const QString folder = dir.filePath(QStringLiteral("f%1").arg(f));
        ASSERT_TRUE(QDir().mkpath(folder));
        for (int n = 0; n < 2; ++n) {
            QFile file(folder + QStringLiteral("/%1.mp3").arg(n));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(f * 2 + n, 'x'));
            paths << file.fileName();
        }
        paths << folder + QStringLiteral("/missing.mp3") << QString();
    }
    // The first path whose answer is not its own (1-based), 0 for none.
    const auto firstWrong = [&] {
        PosixFileSystem fs;
        std::vector<CountedFile> lasts(paths.size());
        std::vector<FsSize> answers(paths.size());
        std::vector<CountAsk> asks;
        for (int i = 0; i < paths.size(); ++i) asks.push_back({paths[i], &lasts[i], &answers[i]});
        fs.holdCountFolders();
        fs.countFileSizes(asks);
        fs.releaseCountFolders();
        for (int i = 0; i < paths.size(); ++i) {
            const int f = i / 4, n = i % 4;
            if (n < 2 ? answers[i].bytes != f * 2 + n : answers[i].error != systemError(ENOENT)) return i + 1;
        }
        return 0;
    };
    EXPECT_EQ(firstWrong(), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (::setresgid(kNobody, kNobody, kNobody) != 0 || ::setresuid(kNobody, kNobody, kNobody) != 0) ::_exit(251);
        const struct rlimit none{1, 1};
        if (::setrlimit(RLIMIT_NPROC, &none) != 0) ::_exit(252);
        std::thread probe;
        try {
            probe = std::thread([] {});
        } catch (const std::system_error&) {
            ::_exit(std::min(firstWrong(), 250));
        }
        probe.join();
        ::_exit(253);  // threads still start: the limit is not what the case needs
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 253) GTEST_SKIP() << "threads start despite the process limit here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "without further threads: the answer of that path is wrong, or the set-up failed";
}

// Copies read only regular files (a pipe would block for ever, a device may never end), and a
// forced delete removes a link without touching the rights or contents of what it names.
TEST(PosixFileSystem, CopyAndForcedDeleteStayWithRegularFilesAndTheirOwnLinks) {
    QTemporaryDir dir;
    PosixFileSystem fs;
    const QString pipe = dir.filePath("pipe.mp3");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Case { QString source; const char* reason; };
    for (const Case& c : {Case{pipe, "named pipe"}, Case{QStringLiteral("/dev/null"), "device"}}) {
        SCOPED_TRACE(c.source.toStdString());
        const FsStatus s = fs.copyFile(c.source, dir.filePath("copy.mp3"));
        EXPECT_FALSE(s.ok);
        EXPECT_TRUE(s.error.contains(QLatin1String(c.reason))) << s.error.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("copy.mp3")));
    }
    // Nor is a copy written into a pipe.
    const QString source = dir.filePath("source.mp3");
    QFile src(source);
    ASSERT_TRUE(src.open(QIODevice::WriteOnly));
    src.write("frames");
    src.close();
    const FsStatus intoPipe = fs.copyFile(source, pipe);
    EXPECT_FALSE(intoPipe.ok);
    EXPECT_TRUE(intoPipe.error.contains(QLatin1String("named pipe"))) << intoPipe.error.toStdString();

    // Outside the folder that is deleted: a private file and a folder with a file in it.
    const QString secret = dir.filePath("secret.txt");
    QFile f(secret);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    ASSERT_TRUE(QFile::setPermissions(secret, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QString outside = dir.filePath("outside");
    ASSERT_TRUE(fs.makeFolders(outside).ok);
    ASSERT_TRUE(fs.copyFile(secret, outside + "/kept.txt").ok);
    const QString card = dir.filePath("card");
    ASSERT_TRUE(fs.makeFolders(card + "/sub").ok);
    ASSERT_TRUE(QFile::link(secret, card + "/file-link"));
    ASSERT_TRUE(QFile::link(outside, card + "/sub/folder-link"));
    auto mode = [](const QString& p) {
        struct stat st {};
        ::stat(QFile::encodeName(p).constData(), &st);
        return st.st_mode & 07777;
    };
    const auto outsideMode = mode(outside);

    ASSERT_TRUE(fs.deleteFolderForced(card).ok);
    EXPECT_FALSE(QFileInfo::exists(card));
    EXPECT_EQ(mode(secret), 0600u);
    EXPECT_EQ(mode(outside), outsideMode);
    EXPECT_TRUE(QFile::exists(outside + "/kept.txt"));
}

TEST(SingleInstance, SecondCopyIsRefusedAndACrashedCopysLockIsTakenOver) {
    QTemporaryDir dir;
    const QString lock = dir.filePath("loadwise.lock");
    {
        LockFileInstance first(lock), second(lock);
        EXPECT_TRUE(first.acquire());
        EXPECT_FALSE(second.acquire());
    }
    // A copy that ends without releasing its lock, as a crash would.
    const pid_t child = fork();
    if (child == 0) {
        LockFileInstance dying(lock);
        _exit(dying.acquire() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(QFile::exists(lock));
    LockFileInstance next(lock);
    EXPECT_TRUE(next.acquire());
}

}
