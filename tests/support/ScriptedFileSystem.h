#pragma once
// The real file system with faults on request: everything not scripted here is the
// POSIX file system itself, so methods added to it later are inherited unchanged.
#include "platform/FileSystem.h"

#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class ScriptedFileSystem : public PosixFileSystem {
public:
    // A file that is deleted from the disk once it was looked up (exists or size) that
    // many times: it vanishes between two steps that both look at it.
    std::map<QString, int> vanishAfterLookups;
    // How many times each path was looked up.
    std::map<QString, int> lookups;
    // Card copies whose target's file name is a key fail with that errno, before or at the flush.
    std::map<QString, int> copyFailures;
    std::map<QString, int> flushFailures;
    // Files whose first line cannot be read: it fails with that errno.
    std::map<QString, int> firstLineFailures;
    // Folders whose listing fails with that errno.
    std::map<QString, int> listFailures;
    // The card copy of this file name is changed on the medium before it is read back.
    QString alterOnCard;
    // Runs before each card file is read back, with its source and the card file.
    std::function<void(const QString& source, const QString& cardFile)> beforeReadBack;
    // For each read-back, whether it compared with the source bytes held from the copy.
    std::vector<bool> readBacksHeld;
    // The volume sync fails with this errno when not 0; how many syncs ran.
    int syncFailure = 0;
    int syncs = 0;
    // The kernel's copies of a card copy (copy_file_range, sendfile) fail with these errnos
    // when not 0, from their call number failFromCall on (counted from 0 over the run); the
    // calls each got.
    int copyFileRangeFailure = 0, sendFileFailure = 0;
    int failFromCall = 0;
    int copyFileRangeCalls = 0, sendFileCalls = 0;
    // When set, the answer to every card-volume query instead of the real one (a card root
    // is then opened on the folder without judging it).
    std::optional<CardVolume> volume;
    // Runs after each card-volume query (opening a card root included) with the number of
    // queries so far.
    std::function<void(int)> afterCardVolume;
    int cardVolumeQueries = 0;
    // When set, the answer to an eject request; the mount points asked for are kept.
    std::optional<EjectResult> eject;
    QStringList ejectRequests;
    // Every card copy's target, in order.
    QStringList cardCopies;
    // Runs before each card copy with its target's path (a card pulled in the middle of a run).
    std::function<void(const QString&)> beforeCardCopy;

    // When set, makes the file system of each worker that writes one of several cards
    // (a plain POSIX one otherwise: the faults above are this thread's).
    std::function<std::unique_ptr<FileSystem>()> cardWorker;

private:
    std::unique_ptr<FileSystem> forCardWorker() override {
        return cardWorker ? cardWorker() : PosixFileSystem::forCardWorker();
    }
    void lookedUp(const QString& path);

    bool fileExists(const QString& path) override;
    FsSize fileSize(const QString& path) override;
    FsSize countedFileSize(const QString& path, CountedFile& last) override;
    void countFileSizes(std::span<const CountAsk> asks) override;
    FsListing listFolder(const QString& path) override;
    Result<QString> readFirstLine(const QString& path) override;
    CardWrite copyToCard(const QString& source, const CardRoot& root, const QString& name, const ChunkDone& chunk,
                         CardSourceCopy* kept) override;
    FsStatus compareWithSource(const QString& source, const CardRoot& root, const QString& name,
                               const CardSourceCopy* kept, FsCompare* result) override;
    FsStatus syncVolume(const CardRoot& root) override;
    ssize_t copyFileRange(int in, int out, size_t bytes) override;
    ssize_t sendFile(int out, int in, size_t bytes) override;
    CardVolume cardVolume(const QString& folder, const QStringList& keepOff) override;
    CardVolume openCardRoot(const QString& folder, const QStringList& keepOff, CardRoot& root) override;
    CardVolume cardRootVolume(const CardRoot& root, const QStringList& keepOff) override;
    void countCardVolumeQuery();
    EjectResult ejectVolume(const QString& mountPoint) override;
};
