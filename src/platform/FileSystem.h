#pragma once
// Files and drives. Every failure carries the system's own description
// (for example "No such file or directory").
#include "platform/CardVolume.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

// A status nobody looks at is a failure swallowed: discarding one needs a visible (void).
struct [[nodiscard]] FsStatus {
    bool ok = true;
    QString error;  // the system's description when !ok
    int code = 0;   // the system's error number (errno) when !ok, 0 when not known
    static FsStatus success() { return {}; }
    static FsStatus failure(const QString& e, int code = 0) { return {false, e, code}; }
    static FsStatus fromErrno(int e);
    explicit operator bool() const { return ok; }
};

struct FsSize {
    std::optional<int64_t> bytes;
    QString error;
    bool ok() const { return bytes.has_value(); }
};

struct FsListing {
    bool ok = true;
    QString error;
    int code = 0;         // errno when !ok
    QStringList files;    // names only
    QStringList folders;  // names only
    QStringList undecodable;  // names that are no valid text (with U+FFFD), which no path can name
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
    virtual FsStatus deleteFile(const QString& path) = 0;
    // Copies, replacing an existing target; the data are flushed to the medium.
    virtual FsStatus copyFile(const QString& source, const QString& target) = 0;
    virtual FsListing listFolder(const QString& path) = 0;
    virtual FsStatus makeFolders(const QString& path) = 0;
    // Deletes read-only files too.
    virtual FsStatus deleteFileForced(const QString& path) = 0;
    virtual FsStatus deleteFolderForced(const QString& path) = 0;
    // Total size of the volume that holds root; NotReady when there is no medium.
    virtual VolumeSize volumeTotalSize(const QString& root) = 0;
    // First line of a text file, without its line end.
    virtual std::optional<QString> readFirstLine(const QString& path, QString* error = nullptr) = 0;

    // ---- Card volumes: writing a card and asking about the volume it lives on ----
    // Runs after each chunk of a card copy with the bytes copied so far.
    using ChunkDone = std::function<void(int64_t bytesDone)>;
    struct CardWrite {
        FsStatus status;
        bool atFlush = false;  // the data were written but could not be flushed to the medium
    };
    // Copies source to target in chunks (the kernel copies between the files where it
    // can), replacing target (a link of that name is replaced, never written through),
    // then flushes target to the medium (fsync). A target that could not be written whole
    // is removed. The card's contents are erased with deleteFileForced/deleteFolderForced.
    // With kept, the copy also leaves there what the read-back needs (see CardSourceCopy).
    virtual CardWrite copyToCard(const QString& source, const QString& target, const ChunkDone& chunk,
                                 CardSourceCopy* kept) = 0;
    // Reads cardFile back from the medium, past the page cache, and compares every byte
    // with source: with the bytes the copy held in kept, otherwise with source read again.
    // A source that changed since the copy began (kept) is reported, never passed.
    virtual FsStatus compareWithSource(const QString& source, const QString& cardFile, const CardSourceCopy* kept,
                                       FsCompare* result) = 0;
    // Flushes everything written to the volume whose root is root.
    virtual FsStatus syncVolume(const QString& root) = 0;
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
    FsStatus deleteFile(const QString& path) override;
    FsStatus copyFile(const QString& source, const QString& target) override;
    FsListing listFolder(const QString& path) override;
    FsStatus makeFolders(const QString& path) override;
    FsStatus deleteFileForced(const QString& path) override;
    FsStatus deleteFolderForced(const QString& path) override;
    VolumeSize volumeTotalSize(const QString& root) override;
    std::optional<QString> readFirstLine(const QString& path, QString* error = nullptr) override;

    // Card volumes (PosixCardVolume.cpp).
    CardWrite copyToCard(const QString& source, const QString& target, const ChunkDone& chunk,
                         CardSourceCopy* kept) override;
    FsStatus compareWithSource(const QString& source, const QString& cardFile, const CardSourceCopy* kept,
                               FsCompare* result) override;
    FsStatus syncVolume(const QString& root) override;
    std::vector<MountEntry> mountTable() override;
    CardVolume cardVolume(const QString& folder, const QStringList& keepOff) override;
    std::vector<VolumeChoice> listVolumes(const QStringList& keepOff) override;
    EjectResult ejectVolume(const QString& mountPoint) override;
    static constexpr int64_t CardChunkBytes = 1 << 20;

    // ---- Whole files: the card file's reading and writing ----
    FsStatus readFile(const QString& path, QByteArray& bytes, int64_t maxBytes) override;
    FsStatus writeFileAtomic(const QString& path, const QByteArray& bytes) override;
    FsStatus copyToNewFile(const QString& source, const QString& folder, const QString& relative,
                           bool* same) override;

    // --- The private work folder of the card image build ---
    FsStatus makePrivateFolder(const QString& path) override;
    FsStatus writePrivateFile(const QString& path, const QByteArray& data) override;
};

// Joins a folder and a name with one separator.
QString joinPath(const QString& folder, const QString& name);
// The system's description of errno value e.
QString systemError(int e);
// The description of a path that names something other than a regular file, in the
// system's style ("Is a named pipe, not a file"); st_mode is the mode stat gives.
QString notRegularFileError(unsigned st_mode);
