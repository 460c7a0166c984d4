// The mount table, the block-device attributes and the card rules, on canned tables.
#include "cardcreate/CardChecks.h"
#include "platform/CardVolume.h"

#include <QFile>
#include <QSet>
#include <cerrno>
#include <gtest/gtest.h>
#include <map>

namespace {

const QString kFixtures = QStringLiteral(LW_FIXTURES);

std::vector<MountEntry> table(const char* name) {
    QFile f(kFixtures + QLatin1Char('/') + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return parseMountInfo(f.readAll());
}

QStringList mountPoints(const std::vector<MountEntry>& t) {
    QStringList out;
    for (const MountEntry& m : t) out << m.mountPoint;
    return out;
}

// The laptop's folders that are never a card: /, the home folder, the program, the cwd.
const QStringList kLaptopKeepOff = {QStringLiteral("/"), QStringLiteral("/home/anna"),
                                    QStringLiteral("/home/anna/bin"), QStringLiteral("/home/anna/work")};
const QStringList kContainerKeepOff = {QStringLiteral("/"), QStringLiteral("/root"), QStringLiteral("/work/wt/bin"),
                                       QStringLiteral("/work/wt/build")};

}  // namespace

TEST(MountTable, FieldsAndEscapesOfARealTable) {
    const auto t = table("mountinfo-laptop.txt");
    ASSERT_EQ(t.size(), 18u);
    const MountEntry& card = t[15];
    EXPECT_EQ(card.id, 60);
    EXPECT_EQ(card.parentId, 28);
    EXPECT_EQ(card.device, QStringLiteral("8:17"));
    EXPECT_EQ(card.root, QStringLiteral("/"));
    EXPECT_EQ(card.mountPoint, QStringLiteral("/media/anna/CARD ONE"));
    EXPECT_EQ(card.fsType, QStringLiteral("vfat"));
    EXPECT_EQ(card.source, QStringLiteral("/dev/sdb1"));
    EXPECT_FALSE(card.readOnly());
    EXPECT_TRUE(t[11].readOnly());  // the squashfs snap
    EXPECT_EQ(t[5].mountPoint, QStringLiteral("/"));
    EXPECT_EQ(t[5].fsType, QStringLiteral("ext4"));
}

TEST(MountTable, LinesWithoutTheTableShapeAreSkipped) {
    const auto t = table("mountinfo-damaged.txt");
    // Only the last two lines are whole; a backslash that starts no escape stays.
    EXPECT_EQ(mountPoints(t), (QStringList{QStringLiteral("/media/ok\\"), QStringLiteral("/media/tab\tand\\slash")}));
    EXPECT_EQ(t[1].fsType, QStringLiteral("vfat"));
    EXPECT_TRUE(parseMountInfo(QByteArray()).empty());
    EXPECT_EQ(decodeMountField("a\\040b\\04"), QStringLiteral("a b\\04"));
}

TEST(MountTable, BlockAttributesFromTheDeviceTree) {
    struct Case { const char* device; bool removable; const char* label; };
    const Case cases[] = {
        {"8:17", true, "CARD ONE"},  // USB reader with its removable flag, label with a blank
        {"179:1", true, "SD"},       // MMC card: no removable flag, still a card slot
        {"259:2", false, ""},        // the fixed NVMe disk
        {"8:33", false, "backup"},   // a fixed SATA disk with a label
        {"8:48", true, "CF CARD"},   // a card formatted without partitions, in a multi-slot reader
        {"9:9", false, ""},          // unknown to the device tree
    };
    for (const Case& c : cases) {
        const BlockInfo b = readBlockInfo(QString::fromLatin1(c.device), kFixtures + QStringLiteral("/sys"),
                                          kFixtures + QStringLiteral("/dev/disk/by-label"));
        EXPECT_EQ(b.removable, c.removable) << c.device;
        EXPECT_EQ(b.label, QString::fromUtf8(c.label)) << c.device;
    }
}

TEST(MountTable, PickerListsRemovableVolumesAndHidesSystemOnes) {
    const auto t = table("mountinfo-laptop.txt");
    const auto blockOf = [](const MountEntry& m) {
        return readBlockInfo(m.device, kFixtures + QStringLiteral("/sys"), kFixtures + QStringLiteral("/dev/disk/by-label"));
    };
    const auto v = classifyVolumes(t, kLaptopKeepOff, blockOf, [](const QString&) { return int64_t(2000000000); });
    QStringList removable, other, refused;
    for (const VolumeChoice& c : v) (c.refusal.isEmpty() ? (c.removable ? removable : other) : refused) << c.mountPoint;
    EXPECT_EQ(removable, (QStringList{QStringLiteral("/media/anna/CARD ONE"), QStringLiteral("/run/media/anna/SD")}));
    EXPECT_EQ(other, (QStringList{QStringLiteral("/snap/core22/1380"), QStringLiteral("/tmp"), QStringLiteral("/mnt/backup")}));
    for (const char* never : {"/", "/home", "/boot/efi", "/run", "/run/user/1000", "/run/user/1000/doc", "/proc", "/sys",
                              "/dev", "/dev/shm", "/sys/fs/cgroup"})
        EXPECT_TRUE(refused.contains(QString::fromLatin1(never))) << never;
    for (const VolumeChoice& c : v)
        if (c.mountPoint == QLatin1String("/media/anna/CARD ONE")) {
            EXPECT_EQ(c.label, QStringLiteral("CARD ONE"));
            EXPECT_EQ(c.totalBytes, 2000000000);
        }
}

TEST(MountTable, WhichFoldersAreCards) {
    const auto t = table("mountinfo-container.txt");
    const std::map<QString, int64_t> sizes = {{QStringLiteral("/tmp/lwcard-Q1x/inner"), 1048576},
                                              {QStringLiteral("/tmp/full card"), 1048576},
                                              {QStringLiteral("/tmp/stack"), -ENOMEDIUM}};
    const auto sizeOf = [&](const QString& p) { auto it = sizes.find(p); return it == sizes.end() ? 8388608 : it->second; };
    using S = CardVolume::State;
    struct Case { const char* path; S state; const char* fsType; };
    const Case cases[] = {
        {"/tmp/lwcard-Q1x/inner", S::Ready, "tmpfs"},
        {"/tmp/full card", S::Ready, "tmpfs"},         // read-only is found when writing
        {"/tmp/lwcard-Q1x", S::Refused, "tmpfs"},      // a volume is mounted inside it
        {"/tmp/lwcard-Q1x/inner/sub", S::NotReady, ""},  // a folder on the card, not its root
        {"/tmp/gone", S::NotReady, ""},                // an empty mount folder left behind
        {"/tmp/stack", S::NotReady, "vfat"},           // the top mount, and it does not answer
        {"/work", S::Refused, "ext4"},                 // holds the program and the working folder
        {"/", S::Refused, "overlay"},
        {"/proc", S::Refused, "proc"},
        {"/dev", S::Refused, "tmpfs"},
    };
    for (const Case& c : cases) {
        const CardVolume v = judgeCardVolume(QString::fromUtf8(c.path), t, kContainerKeepOff, sizeOf);
        EXPECT_EQ(int(v.state), int(c.state)) << c.path << ": " << v.reason.toStdString();
        EXPECT_EQ(v.mount.fsType, QString::fromLatin1(c.fsType)) << c.path;
        EXPECT_EQ(v.reason.isEmpty(), c.state == S::Ready) << c.path;
    }
    EXPECT_EQ(judgeCardVolume(QStringLiteral("/tmp/lwcard-Q1x/inner"), t, kContainerKeepOff, sizeOf).totalBytes, 1048576);
    EXPECT_EQ(judgeCardVolume(QStringLiteral("/tmp/stack"), t, kContainerKeepOff, sizeOf).code, ENOMEDIUM);
}

TEST(MountTable, TheVolumesOfTheKeptFoldersAreNeverCards) {
    const auto t = table("mountinfo-laptop.txt");
    const auto size = [](const QString&) { return int64_t(1 << 30); };
    // A card on which the program or the working folder lies is refused, whatever it is.
    for (const char* keep : {"/media/anna/CARD ONE/loadwise", "/media/anna/CARD ONE"}) {
        const CardVolume v = judgeCardVolume(QStringLiteral("/media/anna/CARD ONE"), t, {QString::fromUtf8(keep)}, size);
        EXPECT_EQ(int(v.state), int(CardVolume::State::Refused)) << keep;
    }
    EXPECT_EQ(int(judgeCardVolume(QStringLiteral("/media/anna/CARD ONE"), t, kLaptopKeepOff, size).state),
              int(CardVolume::State::Ready));
    for (const char* fs : {"proc", "sysfs", "devtmpfs", "cgroup2", "overlay", "autofs", "efivarfs"})
        EXPECT_TRUE(isPseudoFileSystem(QString::fromLatin1(fs))) << fs;
    for (const char* fs : {"vfat", "exfat", "tmpfs", "ext4"}) EXPECT_FALSE(isPseudoFileSystem(QString::fromLatin1(fs))) << fs;
}

namespace {

struct Row {
    QString mountPoint;
    const char* state;  // "ready" at once, "other" after the confirmation, "greyed" not choosable
    QString reason;
};

// The picker's rows as the checks make them from a canned table, with sizes per mount point.
std::vector<Row> pickerRows(const char* tableName, const std::vector<CardChecks::KeptFolder>& kept,
                            const std::map<QString, int64_t>& sizes) {
    const auto t = table(tableName);
    QStringList keepOff;
    for (const auto& k : kept) keepOff << k.path;
    const auto blockOf = [](const MountEntry& m) {
        return readBlockInfo(m.device, kFixtures + QStringLiteral("/sys"), kFixtures + QStringLiteral("/dev/disk/by-label"));
    };
    const auto sizeOf = [&](const QString& p) { auto it = sizes.find(p); return it == sizes.end() ? int64_t(2000000000) : it->second; };
    std::vector<VolumeChoice> listed;
    for (VolumeChoice& v : classifyVolumes(t, keepOff, blockOf, sizeOf))
        if (v.listed) listed.push_back(std::move(v));
    std::vector<Row> out;
    for (const VolumeChoice& v : CardChecks::pickerRows(listed, kept))
        out.push_back({v.mountPoint, !v.refusal.isEmpty() ? "greyed" : v.removable ? "ready" : "other", v.refusal});
    return out;
}

void expectRows(const std::vector<Row>& got, const std::vector<Row>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].mountPoint, want[i].mountPoint) << i;
        EXPECT_STREQ(got[i].state, want[i].state) << want[i].mountPoint.toStdString();
        EXPECT_EQ(got[i].reason, want[i].reason) << want[i].mountPoint.toStdString();
    }
}

}  // namespace

// Every volume the operator may think of is a row: the ones that may be a card first, then
// the refused ones greyed with the checks' own reason; the kernel's and /run's mounts never.
TEST(DrivePickerRows, EveryVolumeOfTheLaptopWithItsJudgement) {
    const std::vector<CardChecks::KeptFolder> kept = {{QStringLiteral("/"), QStringLiteral("the system's root folder")},
                                                      {QStringLiteral("/home/anna"), QStringLiteral("the home folder")},
                                                      {QStringLiteral("/home/anna/bin"), QStringLiteral("the program")},
                                                      {QStringLiteral("/home/anna/work"), QStringLiteral("the working folder")}};
    // The SD card reader holds a 21.5 GB card: more than a CompactFlash card.
    const auto rows = pickerRows("mountinfo-laptop.txt", kept,
                                 {{QStringLiteral("/run/media/anna/SD"), int64_t(21474836480)},
                                  {QStringLiteral("/mnt/backup"), int64_t(19000000) * 1024}});
    expectRows(rows, {
        {"/media/anna/CARD ONE", "ready", {}},
        {"/snap/core22/1380", "other", {}},
        {"/tmp", "other", {}},
        {"/mnt/backup", "other", {}},  // exactly the largest card
        {"/", "greyed", QStringLiteral("/ is the system's own volume, not a card.")},
        {"/boot/efi", "greyed", QStringLiteral("/boot/efi belongs to the system, not a card.")},
        {"/home", "greyed",
         QStringLiteral("The volume at /home holds the home folder (/home/anna), so it is never written as a card.")},
        {"/run/media/anna/SD", "greyed",
         QStringLiteral("The volume at /run/media/anna/SD holds 20971520 KB, more than a CompactFlash card; it is not written.")},
    });
}

TEST(DrivePickerRows, ACardThatHoldsTheProgramAndMountsInsideOthers) {
    const std::vector<CardChecks::KeptFolder> kept = {{QStringLiteral("/"), QStringLiteral("the system's root folder")},
                                                      {QStringLiteral("/root"), QStringLiteral("the home folder")},
                                                      {QStringLiteral("/work/wt/bin"), QStringLiteral("the program")}};
    const auto rows = pickerRows("mountinfo-container.txt", kept, {});
    expectRows(rows, {
        {"/tmp/lwcard-Q1x/inner", "other", {}},
        {"/tmp/full card", "other", {}},  // read-only is found when writing
        {"/tmp/stack", "other", {}},      // once: the top mount
        // A container's / is an overlay: listed, never a card.
        {"/", "greyed", QStringLiteral("/ is a system file system (overlay), not a card.")},
        {"/work", "greyed",
         QStringLiteral("The volume at /work holds the program (/work/wt/bin), so it is never written as a card.")},
        {"/etc/hosts", "greyed",  // a file mount: the live listing leaves it out, being no folder
         QStringLiteral("The volume at /etc/hosts holds the program (/work/wt/bin), so it is never written as a card.")},
        {"/tmp/lwcard-Q1x", "greyed",
         QStringLiteral("Another volume is mounted inside /tmp/lwcard-Q1x (at /tmp/lwcard-Q1x/inner), so it is not written as a card.")},
    });
}

// Several folders named as cards at once: a volume reached twice (mounted twice, a folder of
// it mounted elsewhere) is the earlier card's; volumes that are not ready are not compared.
TEST(VolumeTable, AVolumeChosenTwiceIsWrittenOnce) {
    const auto v = [](const char* device, CardVolume::State state = CardVolume::State::Ready) {
        CardVolume c;
        c.state = state;
        c.mount.device = QString::fromLatin1(device);
        return c;
    };
    struct Case {
        std::vector<CardVolume> judged;
        std::vector<int> repeated;
    };
    const Case cases[] = {
        {{v("8:17"), v("8:33")}, {-1, -1}},
        {{v("8:17"), v("8:17"), v("8:33"), v("8:17")}, {-1, 0, -1, 0}},
        {{v("8:17", CardVolume::State::NotReady), v("8:17")}, {-1, -1}},
        {{v("8:17", CardVolume::State::Refused), v("8:17"), v("8:17")}, {-1, -1, 1}},
        {{v(""), v("")}, {-1, -1}},
    };
    for (const Case& c : cases) EXPECT_EQ(repeatedCardVolumes(c.judged), c.repeated);
}
