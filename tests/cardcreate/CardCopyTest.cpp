// The card copy's read-back on a real volume: every difference between the card file and
// its source fails the copy, whether the read-back compares with the source bytes held from
// the copy or reads the source again, and a source changed since the copy began never
// passes.
#include "cardcreate/CardCopy.h"
#include "cardcreate/CardErrors.h"
#include "cardcreate/TmpfsCard.h"
#include "cardimage/CardCreationError.h"
#include "support/ScriptedFileSystem.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray pattern(qint64 bytes, char seed) {
    QByteArray data(bytes, '\0');
    for (qint64 i = 0; i < bytes; ++i) data[i] = char(seed + (i * 131) % 251);
    return data;
}

void write(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(data), data.size());
}

// Flips the byte in the middle of a file, keeping its size.
void flipMiddle(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    char b = 0;
    f.seek(f.size() / 2);
    f.getChar(&b);
    f.seek(f.size() / 2);
    f.putChar(char(b ^ 0x5A));
}

using Change = std::function<void(const QString& source, const QString& cardFile)>;

enum class Verdict { Passes, CardDiffers, SourceChanged };

struct Case {
    const char* what;
    qint64 bytes;
    Change change;  // made after the copy, before the read-back
    Verdict verdict;
    int numberReadAgain = card_error::ReadBackDiffers;  // the error when the source is read again
};

QString descriptionOf(Verdict o) {
    return o == Verdict::CardDiffers ? QStringLiteral("read back from the card differs from")
                                     : QStringLiteral("changed or was removed while it was copied to the card");
}

const std::vector<Case>& cases() {
    static const std::vector<Case> c = {
        {"empty source", 0, nullptr, Verdict::Passes},
        {"several chunks", 2 * 1024 * 1024 + 4097, nullptr, Verdict::Passes},
        {"card byte changed", 300000, [](const QString&, const QString& card) { flipMiddle(card); }, Verdict::CardDiffers},
        {"card file cut short", 300000, [](const QString&, const QString& card) { QFile::resize(card, 299999); }, Verdict::CardDiffers},
        {"card file longer", 300000,
         [](const QString&, const QString& card) { QFile::resize(card, 300001); }, Verdict::CardDiffers},
        {"source byte changed in place", 300000, [](const QString& src, const QString&) { flipMiddle(src); }, Verdict::SourceChanged},
        {"source grown", 300000, [](const QString& src, const QString&) { QFile::resize(src, 300001); }, Verdict::SourceChanged},
        {"source replaced by another file", 300000,
         [](const QString& src, const QString&) {
             write(src + QStringLiteral(".new"), pattern(300000, 'z'));
             QFile::remove(src);
             QFile::rename(src + QStringLiteral(".new"), src);
         },
         Verdict::SourceChanged},
        {"source removed", 300000, [](const QString& src, const QString&) { QFile::remove(src); }, Verdict::SourceChanged, ENOENT},
    };
    return c;
}

}  // namespace

TEST(CardCopy, ReadBackFailsOnEveryDifferenceHeldOrReadAgain) {
    LW_NEED_TMPFS_CARD();
    TmpfsCard card(QStringLiteral("16m"));
    ASSERT_TRUE(card.ok()) << card.error().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Mode {
        const char* what;
        int64_t holdUpTo;
    };
    const Mode modes[] = {{"held", 64LL << 20}, {"read again", 0}};
    CardRoot root;
    ASSERT_TRUE(PosixFileSystem::openCardFolder(card.root(), root).ok);
    auto sourceOf = [&](int mode, size_t i) { return dir.filePath(QStringLiteral("s%1-%2.mp3").arg(mode).arg(i)); };
    for (int m = 0; m < 2; ++m)
        for (size_t i = 0; i < cases().size(); ++i) write(sourceOf(m, i), pattern(cases()[i].bytes, char('a' + i)));
    // Only a source left alone for a few seconds is held: its times would show a change.
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));

    for (int m = 0; m < 2; ++m) {
        for (size_t i = 0; i < cases().size(); ++i) {
            const Case& c = cases()[i];
            SCOPED_TRACE(std::string(modes[m].what) + ": " + c.what);
            ScriptedFileSystem fs;
            fs.beforeReadBack = c.change;
            CardCopy copy(fs, root, nullptr);
            copy.holdSourceUpTo = modes[m].holdUpTo;
            const QString source = sourceOf(m, i);
            const QByteArray before = fileBytes(source);
            const QString name = QStringLiteral("%1.mp3").arg(i + 1, 4, 10, QLatin1Char('0'));
            const QString target = card.path(name);
            try {
                copy.copy(source, name);
                copy.sync();
                EXPECT_EQ(c.verdict, Verdict::Passes) << "the difference passed";
                EXPECT_EQ(fileBytes(target), before);
            } catch (const CardCreationError& e) {
                ASSERT_NE(c.verdict, Verdict::Passes) << e.what();
                const int number = m == 0 ? card_error::ReadBackDiffers : c.numberReadAgain;
                EXPECT_EQ(e.number(), number) << e.what();
                if (number == card_error::ReadBackDiffers) {
                    EXPECT_TRUE(e.description().contains(descriptionOf(c.verdict))) << e.what();
                }
            }
            ASSERT_EQ(fs.readBacksHeld.size(), 1u);
            EXPECT_EQ(fs.readBacksHeld[0], m == 0);
        }
    }
}

// A source written moments ago may change again without its times showing it: it is read
// again for the read-back, which then still sees a change made after the copy.
TEST(CardCopy, AFreshlyWrittenSourceIsReadAgain) {
    LW_NEED_TMPFS_CARD();
    TmpfsCard card;
    ASSERT_TRUE(card.ok()) << card.error().toStdString();
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("fresh.mp3"));
    write(source, pattern(100000, 'f'));
    ScriptedFileSystem fs;
    CardRoot root;
    ASSERT_TRUE(PosixFileSystem::openCardFolder(card.root(), root).ok);
    CardCopy copy(fs, root, nullptr);
    copy.copy(source, QStringLiteral("0001.mp3"));
    copy.sync();
    EXPECT_EQ(fileBytes(card.path(QStringLiteral("0001.mp3"))), fileBytes(source));

    fs.beforeReadBack = [](const QString& src, const QString&) { flipMiddle(src); };
    try {
        copy.copy(source, QStringLiteral("0002.mp3"));
        copy.sync();
        ADD_FAILURE() << "a source changed after the copy passed";
    } catch (const CardCreationError& e) {
        EXPECT_EQ(e.number(), card_error::ReadBackDiffers) << e.what();
    }
    EXPECT_EQ(fs.readBacksHeld, (std::vector<bool>{false, false}));
}

// The files of a batch are copied first, then the volume is synced once, then each file is
// read back in the order copied, with the stage it was copied in. Whichever way of copying
// the kernel lacks, refuses or fails with midway, the card gets every byte of every file.
TEST(CardCopy, CopiesThenOneSyncThenEachReadBackBatchByBatchWhicheverWayTheKernelCopies) {
    LW_NEED_TMPFS_CARD();
    TmpfsCard card(QStringLiteral("32m"));
    ASSERT_TRUE(card.ok()) << card.error().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Sources on another file system than the card, and on the card's own (below its root).
    ASSERT_TRUE(QDir().mkpath(card.path(QStringLiteral("sources"))));
    const qint64 sizes[] = {2 * 1024 * 1024 + 4097, 70000, 0};  // the first in several chunks
    QStringList across, within;
    for (int i = 0; i < 3; ++i) {
        across << dir.filePath(QStringLiteral("s%1.mp3").arg(i));
        within << card.path(QStringLiteral("sources/s%1.mp3").arg(i));
        write(across.last(), pattern(sizes[i], char('a' + i)));
        write(within.last(), pattern(sizes[i], char('k' + i)));
    }
    struct Case {
        const char* what;
        bool sameFileSystem;
        int copyFileRange, sendFile, failFromCall;
        bool copyFileRangeUsed, sendFileUsed;  // whether each was called at all
    };
    const Case cases[] = {
        {"copy_file_range within a file system", true, 0, 0, 0, true, false},
        {"sendfile across file systems", false, 0, 0, 0, true, true},
        {"copy_file_range refused across devices", true, EXDEV, 0, 0, true, true},
        {"no kernel copy at all", true, ENOSYS, EINVAL, 0, true, true},
        {"neither kernel copy takes the files", false, EINVAL, ENOSYS, 0, true, true},
        {"copy_file_range failing midway", true, EIO, 0, 1, true, false},
        {"sendfile failing midway", false, 0, EIO, 1, true, true},
    };
    CardRoot root;
    ASSERT_TRUE(PosixFileSystem::openCardFolder(card.root(), root).ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedFileSystem fs;
        fs.copyFileRangeFailure = c.copyFileRange;
        fs.sendFileFailure = c.sendFile;
        fs.failFromCall = c.failFromCall;
        const QStringList& sources = c.sameFileSystem ? within : across;
        std::vector<int> stages;
        fs.beforeReadBack = [&](const QString&, const QString&) {
            EXPECT_EQ(fs.syncs, 1);
            EXPECT_EQ(fs.cardCopies.size(), 3);
        };
        CardCopy copy(fs, root, nullptr);
        copy.holdSourceUpTo = 0;  // held bytes are always read and written
        copy.syncFirst = 64 << 20;  // one batch
        for (int i = 0; i < 3; ++i) copy.copy(sources[i], QStringLiteral("%1.mp3").arg(i + 1, 4, 10, QLatin1Char('0')), 11 + i);
        EXPECT_EQ(fs.syncs, 0);
        EXPECT_TRUE(fs.readBacksHeld.empty());
        copy.stageChanged = [&](int stage) { stages.push_back(stage); };
        copy.sync();
        EXPECT_EQ(stages, (std::vector<int>{card_stage::SyncCard, 11, 12, 13}));
        EXPECT_EQ(fs.readBacksHeld.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(fileBytes(card.path(QStringLiteral("%1.mp3").arg(i + 1, 4, 10, QLatin1Char('0')))), fileBytes(sources[i]))
                << i;
        EXPECT_EQ(fs.copyFileRangeCalls > 0, c.copyFileRangeUsed);
        EXPECT_EQ(fs.sendFileCalls > 0, c.sendFileUsed);
    }

    // Batches smaller than a file: each file is synced and read back before the next is copied.
    ScriptedFileSystem fs;
    CardCopy copy(fs, root, nullptr);
    copy.syncFirst = 1;
    QStringList events;
    copy.stageChanged = [&](int stage) { events << QString::number(stage); };
    fs.beforeCardCopy = [&](const QString& target) { events << QFileInfo(target).fileName(); };
    for (int i = 0; i < 3; ++i) copy.copy(across[i], QStringLiteral("%1.mp3").arg(i + 1, 4, 10, QLatin1Char('0')), 11 + i);
    copy.sync();
    EXPECT_EQ(events.join(QLatin1Char(' ')), QStringLiteral("0001.mp3 30 11 0002.mp3 30 12 0003.mp3 30 13"));
    EXPECT_EQ(fs.syncs, 3);
}

// A large source is copied in parts: each part is synced and read back before the next is
// copied, and the card gets every byte. A difference in any part fails at its true offset;
// a source changed or replaced, or a card file replaced, between two parts never passes.
TEST(CardCopy, ALargeSourceGoesInPartsEachReadBackBeforeTheNext) {
    LW_NEED_TMPFS_CARD();
    TmpfsCard card(QStringLiteral("16m"));
    ASSERT_TRUE(card.ok()) << card.error().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr qint64 kBytes = 5 * 65536 + 1234;  // five parts and a short one
    struct Case {
        const char* what;
        int atReadBack;  // the change is made before this read-back (from 1), 0 for none
        Change change;
        Verdict verdict;
        qint64 differsAt = -1;  // for CardDiffers: the offset in the message
    };
    const Case cases[] = {
        {"no change", 0, nullptr, Verdict::Passes},
        {"card byte changed in the third part", 3,
         [](const QString&, const QString& cardFile) {
             QFile f(cardFile);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.seek(2 * 65536 + 5);
             f.putChar('\xFF');
         },
         Verdict::CardDiffers, 2 * 65536 + 5},
        {"source byte changed after the first part", 1, [](const QString& src, const QString&) { flipMiddle(src); },
         Verdict::SourceChanged},
        {"source replaced after the second part", 2,
         [](const QString& src, const QString&) {
             write(src + QStringLiteral(".new"), pattern(kBytes, 'q'));
             ASSERT_EQ(std::rename(QFile::encodeName(src + QStringLiteral(".new")).constData(),
                                   QFile::encodeName(src).constData()), 0);
         },
         Verdict::SourceChanged},
    };
    CardRoot root;
    ASSERT_TRUE(PosixFileSystem::openCardFolder(card.root(), root).ok);
    QStringList sources;
    for (size_t i = 0; i < std::size(cases); ++i) {
        sources << dir.filePath(QStringLiteral("big%1.mp3").arg(i));
        write(sources.last(), pattern(kBytes, char('A' + i)));
    }
    // Only a source left alone for a few seconds is held, and only a held one goes in parts.
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const QByteArray before = fileBytes(sources[i]);
        ScriptedFileSystem fs;
        int readBacks = 0;
        QStringList events;
        fs.beforeCardCopy = [&](const QString& target) { events << QFileInfo(target).fileName(); };
        fs.beforeReadBack = [&](const QString& src, const QString& cardFile) {
            events << QStringLiteral("read");
            if (++readBacks == c.atReadBack) c.change(src, cardFile);
        };
        CardCopy copy(fs, root, nullptr);
        copy.syncFirst = 65536;
        copy.partsAbove = 65536;
        const QString name = QStringLiteral("%1.mp3").arg(i + 1, 4, 10, QLatin1Char('0'));
        try {
            copy.copy(sources[i], name);
            copy.sync();
            EXPECT_EQ(c.verdict, Verdict::Passes) << "the difference passed";
            EXPECT_EQ(fileBytes(card.path(name)), before);
            EXPECT_EQ(events.join(QLatin1Char(' ')), QStringList(6, name + QStringLiteral(" read")).join(QLatin1Char(' ')));
            EXPECT_EQ(fs.syncs, 6);
            EXPECT_EQ(fs.readBacksHeld, std::vector<bool>(6, true));
        } catch (const CardCreationError& e) {
            ASSERT_NE(c.verdict, Verdict::Passes) << e.what();
            EXPECT_EQ(e.number(), card_error::ReadBackDiffers) << e.what();
            EXPECT_TRUE(e.description().contains(descriptionOf(c.verdict))) << e.what();
            if (c.differsAt >= 0) {
                EXPECT_TRUE(e.description().endsWith(QStringLiteral(" at byte %1.").arg(c.differsAt))) << e.what();
            }
            // The read-back right after the change fails, and no part is copied after it.
            EXPECT_EQ(readBacks, c.atReadBack) << e.what();
            EXPECT_EQ(fs.cardCopies.size(), c.atReadBack);
        }
    }
}

namespace {

// Runs a shell command; its standard output, trimmed ("" with ok false when it failed).
QString shell(const QString& command, bool* ok) {
    FILE* p = ::popen(QFile::encodeName(command).constData(), "r");
    QByteArray out;
    char buf[256];
    while (p && std::fgets(buf, sizeof buf, p)) out += buf;
    *ok = p && ::pclose(p) == 0;
    return QString::fromLocal8Bit(out).trimmed();
}

// A card with a medium behind the page cache: ext4 on a loop device over an image file,
// mounted in the tests' private mount namespace. Writing to the image changes the medium
// and leaves the card's cached pages as they were.
class LoopCard {
public:
    LoopCard() {
        image_ = dir_.filePath(QStringLiteral("card.img"));
        root_ = dir_.filePath(QStringLiteral("card"));
        bool ok = dir_.isValid() && QDir().mkpath(root_) && QFile(image_).open(QIODevice::WriteOnly) &&
                  QFile::resize(image_, 32 << 20);
        if (ok) device_ = shell(QStringLiteral("losetup -f --show '%1'").arg(image_), &ok);
        if (ok) shell(QStringLiteral("mkfs.ext4 -q -F '%1'").arg(device_), &ok);
        mounted_ = ok && ::mount(QFile::encodeName(device_).constData(), QFile::encodeName(root_).constData(), "ext4",
                                 MS_NOSUID | MS_NODEV, nullptr) == 0;
    }
    ~LoopCard() {
        bool ok = false;
        if (mounted_) ::umount2(QFile::encodeName(root_).constData(), 0);
        if (!device_.isEmpty()) shell(QStringLiteral("losetup -d '%1'").arg(device_), &ok);
    }
    bool ok() const { return mounted_; }
    QString root() const { return root_; }
    // Changes the byte at offset of the card file on the medium only.
    bool changeOnMedium(const QString& cardFile, int64_t offset) {
        const int fd = ::open(QFile::encodeName(cardFile).constData(), O_RDONLY);
        if (fd < 0) return false;
        // Where the file lies on the volume: the kernel's map of its extents.
        constexpr unsigned kExtents = 8;
        std::vector<char> space(sizeof(struct fiemap) + kExtents * sizeof(struct fiemap_extent));
        auto* map = reinterpret_cast<struct fiemap*>(space.data());
        map->fm_length = ~0ULL;
        map->fm_flags = FIEMAP_FLAG_SYNC;
        map->fm_extent_count = kExtents;
        const bool mapped = ::ioctl(fd, FS_IOC_FIEMAP, map) == 0;
        ::close(fd);
        for (unsigned i = 0; mapped && i < map->fm_mapped_extents; ++i) {
            const struct fiemap_extent& e = map->fm_extents[i];
            if (uint64_t(offset) < e.fe_logical || uint64_t(offset) >= e.fe_logical + e.fe_length) continue;
            QFile img(image_);
            if (!img.open(QIODevice::ReadWrite) || !img.seek(qint64(e.fe_physical + (uint64_t(offset) - e.fe_logical))))
                return false;
            char b = 0;
            const qint64 at = img.pos();
            if (!img.getChar(&b) || !img.seek(at) || !img.putChar(char(b ^ 0x5A))) return false;
            img.close();
            return true;
        }
        return false;
    }

private:
    QTemporaryDir dir_;
    QString image_, root_, device_;
    bool mounted_ = false;
};

}  // namespace

// The read-back reads the card from its medium, not from the page cache: a byte changed on
// the medium behind the cached pages of the card file fails the copy, whether the read-back
// compares with the held bytes (of a source large enough to go in parts) or reads the
// source again (in several chunks).
TEST(CardCopy, TheReadBackReadsTheMediumNotThePageCache) {
    LW_NEED_TMPFS_CARD();
    LoopCard card;  // 32 MB
    if (!card.ok()) GTEST_SKIP() << "no ext4 volume on a loop device";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr qint64 kBytes = (9 << 20) + 4097, kChanged = (6 << 20) + 12345;
    const QString source = dir.filePath(QStringLiteral("song.mp3"));
    write(source, pattern(kBytes, 'm'));
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));  // so that it is held
    CardRoot root;
    ASSERT_TRUE(PosixFileSystem::openCardFolder(card.root(), root).ok);
    for (const int64_t holdUpTo : {int64_t(64) << 20, int64_t(0)}) {
        SCOPED_TRACE(holdUpTo > 0 ? "held" : "read again");
        ScriptedFileSystem fs;
        bool changed = false;
        fs.beforeReadBack = [&](const QString&, const QString& cardFile) {
            // Once the card file holds the byte (a part that holds it was copied).
            if (changed || QFileInfo(cardFile).size() <= kChanged) return;
            const QByteArray written = fileBytes(cardFile);  // its pages are cached now
            ASSERT_EQ(written, fileBytes(source).left(written.size()));
            changed = card.changeOnMedium(cardFile, kChanged);
            // The cached pages still hold the copy as written.
            EXPECT_EQ(fileBytes(cardFile), written);
        };
        CardCopy copy(fs, root, nullptr);
        copy.holdSourceUpTo = holdUpTo;
        try {
            copy.copy(source, QStringLiteral("0001.mp3"));
            copy.sync();
            ADD_FAILURE() << "a card that differs on its medium passed";
        } catch (const CardCreationError& e) {
            EXPECT_EQ(e.number(), card_error::ReadBackDiffers) << e.what();
            EXPECT_TRUE(e.description().endsWith(QStringLiteral(" at byte %1.").arg(kChanged))) << e.what();
        }
        EXPECT_TRUE(changed);
        ASSERT_FALSE(fs.readBacksHeld.empty());
        EXPECT_EQ(fs.readBacksHeld.back(), holdUpTo > 0);
    }
}

namespace {

// A source name that became a pipe or a device after the checks is refused at once: the
// copy neither blocks on the pipe nor reads the device without end.
TEST(CardCopy, ASourceThatIsNoLongerAFileIsRefusedWithoutBlocking) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("song.mp3"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString onCard = dir.filePath(QStringLiteral("0001.mp3"));
    write(onCard, pattern(1000, 'a'));
    PosixFileSystem fs;
    CardRoot root;
    ASSERT_TRUE(PosixFileSystem::openCardFolder(dir.path(), root).ok);
    for (const QString& source : {fifo, QStringLiteral("/dev/zero")}) {
        CardSourceCopy kept;
        const auto w = fs.copyToCard(source, root, QStringLiteral("0002.mp3"), {}, &kept);
        EXPECT_FALSE(w.status.ok) << source.toStdString();
        EXPECT_EQ(w.status.code, EINVAL) << source.toStdString();
        EXPECT_TRUE(w.atSource) << source.toStdString();
        EXPECT_FALSE(w.status.error.isEmpty());
        EXPECT_FALSE(fs.checkCardSource(source, nullptr).ok) << source.toStdString();
        FsCompare cmp;
        EXPECT_FALSE(fs.compareWithSource(source, root, QStringLiteral("0001.mp3"), nullptr, &cmp).ok) << source.toStdString();
        EXPECT_TRUE(cmp.sourceFailed) << source.toStdString();
    }
}

}  // namespace
