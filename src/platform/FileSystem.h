#pragma once
// Files and drives. Every failure carries the system's own description
// (for example "No such file or directory").
#include "platform/CardVolume.h"
#include "platform/Outcome.h"
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <sys/types.h>

// A status nobody looks at is a failure swallowed: discarding one needs a visible (void).
struct [[nodiscard]] FsStatus {
    bool ok = true;
    QString error;  // the system's description when !ok
    int code = 0;   // the system's error number (errno) when !ok, 0 when not known
    static FsStatus success() { return {}; }
    static FsStatus failure(const QString& e, int code = 0) { return {false, e, code}; }
    static FsStatus fromErrno(int e);
    explicit operator bool() const { return ok; }
    // The same as an outcome of the core, the system's description as the reason.
    Outcome outcome() const { return ok ? Outcome::success() : Outcome::failure(error); }
};

struct FsSize {
    std::optional<int64_t> bytes;
    QString error;
    bool ok() const { return bytes.has_value(); }
};

// What a count of file sizes keeps of one file from one count to the next (see
// countedFileSize). A fresh one (known false) knows nothing yet.
struct CountedFile {
    int error = 0;        // the errno when the path could not be looked up; then only link holds
    bool link = false;    // the path itself is a symbolic link
    bool known = false;   // the fields below describe what the path named when last looked up
    uint64_t device = 0;  // of the file (the link's target for a link)
    uint64_t inode = 0;
    uint64_t links = 0;   // the number of names of the file
    uint32_t mode = 0;
    uint32_t owner = 0;
    uint32_t group = 0;
    int64_t bytes = 0;
    int64_t changedNs = 0;  // the file's status change time
    int64_t judgedNs = 0;   // when its readability was judged (the real-time clock)
    int readError = 0;      // the errno of that judgement (regular files only), 0 when it could be read
};

// A status looked up this long after the file's last status change describes the file for
// as long as it stays the same. Closer to the change, a further change could still carry the
// same change time (the clock of the file system ticks coarsely).
constexpr int64_t kStatusSettledNs = int64_t(2) * 1000000000;

struct FsListing {
    bool ok = true;
    QString error;
    int code = 0;         // errno when !ok
    QStringList files;    // names only
    QStringList folders;  // names only
    QStringList undecodable;  // names that are no valid text (with U+FFFD), which no path can name
    QStringList regular;  // of files, those the listing saw are regular files themselves (not links)
};

// One file of a count asked together with others (countFileSizes): what countedFileSize
// would be given and would answer.
struct CountAsk {
    QString path;
    CountedFile* last = nullptr;
    FsSize* answer = nullptr;
};

struct VolumeSize {
    enum class State { Ok, NotReady, Failed } state = State::Failed;
    int64_t totalBytes = 0;
    QString error;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual bool fileExists(const QString& path) = 0;
    virtual bool folderExists(const QString& path) = 0;
    virtual FsSize fileSize(const QString& path) = 0;
    // The answer fileSize gives now, for counting many files: a regular file whose status
    // is the one last describes (same file, mode, owner, change time) keeps the
    // readability judged then, so the file system is asked once; last is brought up to
    // date. Clear last.known to have everything asked again.
    virtual FsSize countedFileSize(const QString& path, CountedFile& last) = 0;
    // countedFileSize for each of asks, possibly several at once and in any order: the
    // answers are the ones asking one after the other gives, and come sooner when there
    // are many (a first count). The same hold of folders applies.
    virtual void countFileSizes(std::span<const CountAsk> asks) {
        for (const CountAsk& a : asks) *a.answer = countedFileSize(a.path, *a.last);
    }
    // From holdCountFolders to releaseCountFolders, countedFileSize looks a file of an
    // absolute path up from its folder, opened the first time one of its files is asked and
    // held open till the release: a folder's path is walked once per count, not once per
    // file. The answers are those a look-up by the whole path gives, the folder being the one
    // its path named when it was opened; each hold opens its folders anew.
    virtual void holdCountFolders() {}
    virtual void releaseCountFolders() {}
    // While folders are held: folder (an absolute path, the part of a counted path before
    // its last separator, "/" for the root) open as countedFileSize looks its files up,
    // opened now when it is not yet; -1 when it cannot be opened or no folders are held.
    virtual int countFolder(const QString& folder) {
        (void)folder;
        return -1;
    }
    virtual FsStatus deleteFile(const QString& path) = 0;
    // Copies, replacing an existing target; the data are flushed to the medium.
    virtual FsStatus copyFile(const QString& source, const QString& target) = 0;
    virtual FsListing listFolder(const QString& path) = 0;
    virtual FsStatus makeFolders(const QString& path) = 0;
    // Deletes read-only files too, without changing any file's mode (a link is removed
    // itself); a folder's mode is changed only on the device of the folder being deleted.
    virtual FsStatus deleteFileForced(const QString& path) = 0;
    virtual FsStatus deleteFolderForced(const QString& path) = 0;
    // Total size of the volume that holds root; NotReady when there is no medium.
    virtual VolumeSize volumeTotalSize(const QString& root) = 0;
    // First line of a text file, without its line end.
    virtual Result<QString> readFirstLine(const QString& path) = 0;

    // ---- Card volumes: writing a card and asking about the volume it lives on ----
    // A card is written through its root folder opened once (CardRoot): names on the card
    // are names in that folder, never paths, and no link on the card is ever followed.
    // Runs after each chunk of a card copy with the bytes copied so far.
    using ChunkDone = std::function<void(int64_t bytesDone)>;
    struct CardWrite {
        FsStatus status;
        bool atFlush = false;   // the data were written but could not be flushed to the medium
        bool atSource = false;  // the source could not be opened or read
    };
    // The folder a card drive names, made absolute and free of links (a link is followed
    // here, once); the drive unchanged when it cannot be resolved (no card inserted).
    virtual QString resolveCardDrive(const QString& drive) = 0;
    // Judges folder (as resolveCardDrive gave it) as cardVolume does and, when it may be a
    // card, opens it as root: Ready only with root open on the root folder of the volume
    // judged. A folder that no longer resolves to itself (a link put in its path) is NotReady.
    virtual CardVolume openCardRoot(const QString& folder, const QStringList& keepOff, CardRoot& root) = 0;
    // The volume at root's folder judged again; NotReady when the folder there is no longer
    // the one root holds (the card was pulled, or something was mounted in its place).
    virtual CardVolume cardRootVolume(const CardRoot& root, const QStringList& keepOff) = 0;
    // The entries of the card's root folder; a link to a folder counts as a file.
    virtual FsListing listCardRoot(const CardRoot& root) = 0;
    // Whether name is an entry of the card's root folder other than a folder.
    virtual bool cardFileExists(const CardRoot& root, const QString& name) = 0;
    // The first line (without its line end) of the regular file name in the card's root
    // folder, never through a link: ENOENT when there is none, EINVAL when name is no
    // regular file (a link, a pipe, a folder).
    virtual FsStatus readCardFirstLine(const CardRoot& root, const QString& name, QString& line) = 0;
    // Removes a file or link from the card's root folder. No mode changes: the file another
    // name (a hard link) still holds, and what a link names, stay as they are.
    virtual FsStatus deleteCardFile(const CardRoot& root, const QString& name) = 0;
    // Removes a folder of the card's root folder with everything in it, read-only files
    // too, never following a link. Only a folder on the card's own device is made
    // writable when it is not; a folder of another volume (mounted there after the checks)
    // is not entered and fails with EXDEV, naming the path of what was not removed.
    struct [[nodiscard]] CardFolderDelete {
        FsStatus status;
        QString failed;  // when !status.ok: the path (of the folder or of a file in it) not removed
    };
    virtual CardFolderDelete deleteCardFolder(const CardRoot& root, const QString& name) = 0;
    // Copies source to name in the card's root folder in chunks (the kernel copies between
    // the files where it can), as a new file: an entry of that name (a link, another name
    // of a file elsewhere) is removed first, never written through. The data reach the
    // medium with syncVolume; atFlush tells a file that could not be closed. A file that
    // could not be written whole is removed. With kept, the copy also leaves there what the
    // read-back needs (see CardSourceCopy).
    virtual CardWrite copyToCard(const QString& source, const CardRoot& root, const QString& name, const ChunkDone& chunk,
                                 CardSourceCopy* kept) = 0;
    // After syncVolume: reads name back from the medium, past the page cache (its clean
    // pages are dropped first), and compares every byte with source: with the bytes the copy
    // held in kept, otherwise with source read again.
    // A source that changed since the copy began (kept) is reported, never passed. On a
    // failure, result's sourceFailed tells whether it was reading the source that failed.
    virtual FsStatus compareWithSource(const QString& source, const CardRoot& root, const QString& name,
                                       const CardSourceCopy* kept, FsCompare* result) = 0;
    // Flushes everything written to the card's volume.
    virtual FsStatus syncVolume(const CardRoot& root) = 0;
    // Whether a card copy can read path: a regular file that opens for reading, and its size.
    virtual FsStatus checkCardSource(const QString& path, int64_t* bytes) = 0;
    // Reads the whole regular file path into into (page-aligned, stamped before the first
    // byte is read) for several card copies at once: true only when it holds at most
    // maxBytes, was not changed in the last seconds (as a card copy holds a source) and was
    // read whole as it was stamped. into's buffer is used again when it is large enough.
    virtual bool readCardSource(const QString& path, int64_t maxBytes, CardSourceBytes& into) = 0;
    // A file system of its own for writing a card on another thread: it shares no state
    // with this one (nor with another one made so), so that several cards are written at once.
    virtual std::unique_ptr<FileSystem> forCardWorker() = 0;
    // The kernel's mount table.
    virtual std::vector<MountEntry> mountTable() = 0;
    // Whether folder is the root of a mounted volume that may be a card (judgeCardVolume);
    // the volumes of the keepOff folders never are.
    virtual CardVolume cardVolume(const QString& folder, const QStringList& keepOff) = 0;
    // The mounted volumes, for the drive picker.
    virtual std::vector<VolumeChoice> listVolumes(const QStringList& keepOff) = 0;
    // Unmounts the volume at mountPoint and powers its drive off through the desktop's
    // disk service; NoService when that service does not run.
    virtual EjectResult ejectVolume(const QString& mountPoint) = 0;

    // ---- Whole files: the card file's reading and writing ----
    // The bytes of a regular file (a pipe, a device or a folder is refused at once, without
    // waiting for data). A file longer than maxBytes is refused with EFBIG.
    virtual FsStatus readFile(const QString& path, QByteArray& bytes, int64_t maxBytes) = 0;
    // Writes bytes to a private temporary file beside path, flushes it to the medium and
    // renames it over path. On failure the old file is untouched and no temporary stays.
    virtual FsStatus writeFileAtomic(const QString& path, const QByteArray& bytes) = 0;
    // Copies source into a new file at folder/relative ("Best Of/01.mp3"), made by this
    // call, and flushes it to the medium. Below folder nothing is replaced and no link is
    // followed: each folder of relative must be a folder (it is made when missing), and the
    // file must not exist yet. When a regular file of that name holds the same bytes as
    // source, nothing is written and *same is set. A file of that name with other bytes, a
    // link or anything else there fails with EEXIST; a folder of relative that is a link or
    // no folder fails with ENOTDIR. A copy that fails is removed.
    virtual FsStatus copyToNewFile(const QString& source, const QString& folder, const QString& relative,
                                   bool* same) = 0;

    // --- The private work folder of the card image build ---
    // Makes the folder (and every missing folder on the way) owner-only; a folder that
    // exists must belong to this user and is made owner-only. A link, a file or a folder of
    // another user in its place fails (code EEXIST for those that are not this user's
    // folder).
    virtual FsStatus makePrivateFolder(const QString& path) = 0;
    // Writes data to a new owner-only file (replacing one of that name, never following a
    // link), flushes it to the medium and closes it. On failure nothing is left at path.
    virtual FsStatus writePrivateFile(const QString& path, const QByteArray& data) = 0;
};

// The real file system, through POSIX calls.
class PosixFileSystem : public FileSystem {
public:
    bool fileExists(const QString& path) override;
    bool folderExists(const QString& path) override;
    FsSize fileSize(const QString& path) override;
    FsSize countedFileSize(const QString& path, CountedFile& last) override;
    void countFileSizes(std::span<const CountAsk> asks) override;
    void holdCountFolders() override;
    void releaseCountFolders() override;
    int countFolder(const QString& folder) override;
    FsStatus deleteFile(const QString& path) override;
    FsStatus copyFile(const QString& source, const QString& target) override;
    FsListing listFolder(const QString& path) override;
    FsStatus makeFolders(const QString& path) override;
    FsStatus deleteFileForced(const QString& path) override;
    FsStatus deleteFolderForced(const QString& path) override;
    VolumeSize volumeTotalSize(const QString& root) override;
    Result<QString> readFirstLine(const QString& path) override;

    // Card volumes (PosixCardVolume.cpp).
    QString resolveCardDrive(const QString& drive) override;
    CardVolume openCardRoot(const QString& folder, const QStringList& keepOff, CardRoot& root) override;
    CardVolume cardRootVolume(const CardRoot& root, const QStringList& keepOff) override;
    FsListing listCardRoot(const CardRoot& root) override;
    bool cardFileExists(const CardRoot& root, const QString& name) override;
    FsStatus readCardFirstLine(const CardRoot& root, const QString& name, QString& line) override;
    FsStatus deleteCardFile(const CardRoot& root, const QString& name) override;
    CardFolderDelete deleteCardFolder(const CardRoot& root, const QString& name) override;
    CardWrite copyToCard(const QString& source, const CardRoot& root, const QString& name, const ChunkDone& chunk,
                         CardSourceCopy* kept) override;
    FsStatus compareWithSource(const QString& source, const CardRoot& root, const QString& name,
                               const CardSourceCopy* kept, FsCompare* result) override;
    FsStatus syncVolume(const CardRoot& root) override;
    FsStatus checkCardSource(const QString& path, int64_t* bytes) override;
    bool readCardSource(const QString& path, int64_t maxBytes, CardSourceBytes& into) override;
    std::unique_ptr<FileSystem> forCardWorker() override { return std::make_unique<PosixFileSystem>(); }
    std::vector<MountEntry> mountTable() override;
    CardVolume cardVolume(const QString& folder, const QStringList& keepOff) override;
    std::vector<VolumeChoice> listVolumes(const QStringList& keepOff) override;
    EjectResult ejectVolume(const QString& mountPoint) override;
    // Opens folder (absolute, free of links) as a card root without judging its volume:
    // the folder itself, not a link, still at that path once it is open.
    static FsStatus openCardFolder(const QString& folder, CardRoot& root);
    static constexpr int64_t CardChunkBytes = 1 << 20;

protected:
    // The kernel's copies between two open files that a card copy tries, from the files'
    // offsets on (copy_file_range within a file system, sendfile across): the bytes copied,
    // or -1 with errno. One that cannot copy between the two leaves the copy to the next way,
    // and in the end to reads and writes.
    virtual ssize_t copyFileRange(int in, int out, size_t bytes);
    virtual ssize_t sendFile(int out, int in, size_t bytes);

public:

    // ---- Whole files: the card file's reading and writing ----
    FsStatus readFile(const QString& path, QByteArray& bytes, int64_t maxBytes) override;
    FsStatus writeFileAtomic(const QString& path, const QByteArray& bytes) override;
    FsStatus copyToNewFile(const QString& source, const QString& folder, const QString& relative,
                           bool* same) override;

    // --- The private work folder of the card image build ---
    FsStatus makePrivateFolder(const QString& path) override;
    FsStatus writePrivateFile(const QString& path, const QByteArray& data) override;

private:
    // The folders held open for a count: each folder's descriptor by its path's bytes, -1
    // for one that could not be opened (its files are then looked up by their paths).
    class HeldFolders {
    public:
        HeldFolders() = default;
        ~HeldFolders() { clear(); }
        HeldFolders(const HeldFolders&) = delete;
        HeldFolders& operator=(const HeldFolders&) = delete;
        void clear();
        int open(QByteArrayView folder);
        // Whether opening folder would first let go of every folder held.
        bool wouldClear(QByteArrayView folder) const;
        bool held = false;

    private:
        static constexpr int kNone = -2;
        QHash<QByteArray, int> fds_;
        QByteArray last_;  // the folder asked last, and its descriptor (kNone: none yet)
        int lastFd_ = kNone;
    } countFolders_;
    // Where countedFileSize looks path up: a held folder's descriptor and the entry's name in
    // it, or AT_FDCWD and the whole path (whole keeps the bytes; name points into them).
    struct LookUp {
        QByteArray whole;
        int dir = -100;
        qsizetype nameAt = 0;
    };
    LookUp lookUp(QByteArray whole);
    static constexpr qsizetype kMostHeldFolders = 256;
    // The way of copying that worked last between a source's device and a card's (0 the
    // kernel's copy_file_range, 1 sendfile, 2 reads and writes).
    struct KernelCopy {
        uint64_t from = 0, to = 0;
        int way = 0;
    } kernelCopyBetween_;
};

// Joins a folder and a name with one separator.
QString joinPath(const QString& folder, const QString& name);
// The system's description of errno value e.
QString systemError(int e);
// The description of a path that names something other than a regular file, in the
// system's style ("Is a named pipe, not a file"); st_mode is the mode stat gives.
QString notRegularFileError(unsigned st_mode);
