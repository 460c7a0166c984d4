#pragma once
// Mounted volumes and which of them may be written as a card. The mount table and the
// block-device attributes are read into plain structs; the rules that decide whether a
// volume is a card are pure functions over them, so that they can be checked on canned
// tables.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// One line of the kernel's mount table (/proc/self/mountinfo), escapes decoded.
struct MountEntry {
    int id = 0;
    int parentId = 0;
    QString device;      // "major:minor"
    QString root;        // the folder of the file system mounted here
    QString mountPoint;  // where it is mounted
    QString options;     // per-mount options ("rw,relatime")
    QString fsType;      // "vfat", "tmpfs"
    QString source;      // "/dev/sdb1"
    QString superOptions;
    bool readOnly() const;
};

// Parses the mount table; lines that do not have the table's shape are skipped.
std::vector<MountEntry> parseMountInfo(const QByteArray& text);
// Decodes the octal escapes of a mount table field ("\040" for a blank).
QString decodeMountField(const QByteArray& field);

// What the block layer says about a mounted device.
struct BlockInfo {
    bool removable = false;  // the disk's removable flag, an MMC card or a USB device
    QString label;           // the file system's label, "" when it has none
};
// Reads the attributes of a device "major:minor" below sysRoot ("/sys") and its label
// from the labels folder ("/dev/disk/by-label").
BlockInfo readBlockInfo(const QString& device, const QString& sysRoot, const QString& labelsDir);

// The mount that holds a path (already made absolute and free of symbolic links): the
// deepest mount point that is the path or one of its parents; the last one mounted wins.
const MountEntry* mountOf(const QString& path, const std::vector<MountEntry>& mounts);

// Why a mounted volume is never a card ("" when it may be one): a system file system,
// a mount at or below /dev, /proc, /sys, /boot or /run (but /run/media), a volume with
// another mounted inside it, or the volume of a keepOff folder. keepOff holds the
// folders whose volumes are never written: "/", the home folder, the program's folder
// and the current working folder ("" entries are skipped). With keptFolder, the index in
// keepOff of the folder that the volume holds, or -1 when the refusal has another reason.
QString cardRefusal(const MountEntry& m, const std::vector<MountEntry>& mounts, const QStringList& keepOff,
                    int* keptFolder = nullptr);
bool isPseudoFileSystem(const QString& fsType);

// Whether the drive picker lists a mounted volume at all: every file system the operator
// may think of as a drive is listed (a card, a disk, /, /home, /boot, /tmp, a snap), even
// when it is never a card; left out are the kernel's own interfaces (proc, sysfs, cgroup,
// devpts, ...: the pseudo file systems but overlay, which holds a container's /) and
// whatever is mounted at or below /dev, /proc, /sys or /run (but /run/media), such as the
// memory file systems of /run and /dev/shm.
bool isListedVolume(const MountEntry& m);

// A volume's size as the operator reads it: "7.9 GB", "512.0 MB".
QString volumeSizeText(int64_t bytes);

// A volume as the drive picker shows it.
struct VolumeChoice {
    QString mountPoint;
    QString label;
    QString fsType;
    QString source;
    int64_t totalBytes = 0;
    bool removable = false;  // listed at once; the others only after a confirmation
    QString refusal;         // why it is never a card ("" when it may be one): listed greyed
    int keptFolder = -1;     // refused for holding a keepOff folder: its index in keepOff
    bool listed = true;      // see isListedVolume
};
// The mounted volumes in table order, one per mount point (the top one), with what the
// block layer and the size query tell about each (a size that cannot be read is 0).
std::vector<VolumeChoice> classifyVolumes(const std::vector<MountEntry>& mounts, const QStringList& keepOff,
                                          const std::function<BlockInfo(const MountEntry&)>& blockOf,
                                          const std::function<int64_t(const QString&)>& sizeOf);

// The state of a folder named as a card.
struct CardVolume {
    enum class State {
        Ready,     // the root of a mounted volume that may be a card
        NotReady,  // gone, no longer the root of its own volume, or the volume does not answer
        Refused,   // the root of a volume that is never a card (see cardRefusal)
    } state = State::NotReady;
    int64_t totalBytes = 0;
    MountEntry mount;
    QString reason;  // for NotReady and Refused, a sentence for the operator
    int code = 0;    // the system's error number when a call failed
    int keptFolder = -1;  // Refused for holding a keepOff folder: its index in keepOff
};

// The root folder of a card as it was judged, opened once (a directory descriptor): every
// erase, write and read-back of a card goes through it, so that a link, a folder or a
// mount put in the place of the card's name after the checks is never followed. device
// and inode are those of the opened folder; every file opened below it must be on device.
class CardRoot {
public:
    CardRoot() = default;
    CardRoot(int fd, const QString& path, uint64_t device, uint64_t inode)
        : fd_(fd), path_(path), device_(device), inode_(inode) {}
    ~CardRoot();
    CardRoot(CardRoot&& o) noexcept { *this = std::move(o); }
    CardRoot& operator=(CardRoot&& o) noexcept;
    CardRoot(const CardRoot&) = delete;
    CardRoot& operator=(const CardRoot&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // The folder it was opened at (absolute, free of links): for messages and rechecks.
    const QString& path() const { return path_; }
    uint64_t device() const { return device_; }
    uint64_t inode() const { return inode_; }
    // A name in the root folder as a path, for messages.
    QString pathOf(const QString& name) const;

private:
    int fd_ = -1;
    QString path_;
    uint64_t device_ = 0, inode_ = 0;
};
// Judges path (made absolute and free of symbolic links by the caller) over a mount table;
// the total size comes from sizeOf, which returns a negative errno when the volume does
// not answer.
CardVolume judgeCardVolume(const QString& path, const std::vector<MountEntry>& mounts, const QStringList& keepOff,
                           const std::function<int64_t(const QString&)>& sizeOf);

// Several folders named as cards at once: for each, the index of an earlier one whose
// volume is the same file system (the same volume mounted or named twice, or a folder of
// it mounted elsewhere), or -1. Only volumes judged Ready are compared; a volume is
// written once, never by two writers at the same time.
std::vector<int> repeatedCardVolumes(const std::vector<CardVolume>& judged);

// Result of comparing a card file with its source.
struct FsCompare {
    bool equal = false;
    int64_t firstDifference = -1;  // byte offset, or the shorter length when the sizes differ
    bool sourceChanged = false;    // the source was changed or replaced since the copy began
    bool sourceFailed = false;     // set with a failed comparison when reading the source failed
};

struct CardSourceBytes;

// What a card copy keeps of its source for the read-back: the bytes it copied when the
// source holds at most holdUpTo bytes and was not changed in the last seconds (held), so
// that the source need not be read again, and the source's identity, size and change
// times as the copy began, to tell a later change. A card copy keeps one per file from its
// copy to its read-back after the volume's sync.
struct CardSourceCopy {
    int64_t holdUpTo = 0;
    QByteArray bytes;
    // The held bytes begin at this offset of bytes, at the start of a memory page: the
    // kernel copies between the page cache and a buffer not aligned as its pages are at a
    // fraction of its speed.
    qsizetype at = 0;
    bool held = false;
    // Bytes of the source read once for several cards (see CardSourceBytes): when set as the
    // copy begins, and the source is still as they were read, the copy writes them and the
    // read-back compares with them; otherwise the copy drops them and reads the source itself.
    std::shared_ptr<const CardSourceBytes> shared;
    const char* heldData() const;
    int64_t heldSize() const;
    // A held source of more than partsAbove bytes is copied in parts of partBytes (a multiple
    // of 4096; 0: whole), so that the held bytes of a large source stay in the processor's
    // cache until their read-back. Each copy then copies the part from byte `from` of the
    // source to the same place of the card file; the copy of the first part made that file
    // (cardInode), the others go on with it while the source's stamp stays as the first
    // part saw it (a changed source copies nothing more: its read-back tells the change).
    // ended tells that the copy reached the source's end. A part's read-back compares the
    // card file from `from` to its end: it comes before the next part is copied.
    int64_t partsAbove = 0, partBytes = 0;
    int64_t from = 0;
    uint64_t cardInode = 0;
    bool ended = true;
    struct Stamp {
        uint64_t device = 0, inode = 0;
        int64_t size = -1, modifiedNs = 0, changedNs = 0;
        bool operator==(const Stamp&) const = default;
    } stamp;
};

// A whole source read once, page-aligned, read-only for every card copy that holds it; its
// stamp was taken before its first byte was read.
struct CardSourceBytes {
    QByteArray bytes;
    qsizetype at = 0;  // the bytes begin here, at the start of a memory page
    CardSourceCopy::Stamp stamp;
    const char* data() const { return bytes.constData() + at; }
    int64_t size() const { return int64_t(bytes.size() - at); }
};

inline const char* CardSourceCopy::heldData() const { return shared ? shared->data() : bytes.constData() + at; }
inline int64_t CardSourceCopy::heldSize() const { return shared ? shared->size() : int64_t(bytes.size() - at); }

// Result of a request to eject a card.
struct EjectResult {
    enum class State { Ejected, NoService, Failed } state = State::NoService;
    QString error;
};
