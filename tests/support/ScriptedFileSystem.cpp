#include "support/ScriptedFileSystem.h"

#include <QFile>
#include <cerrno>
#include <QFileInfo>

void ScriptedFileSystem::lookedUp(const QString& path) {
    ++lookups[path];
    auto it = vanishAfterLookups.find(path);
    if (it == vanishAfterLookups.end()) return;
    if (--it->second <= 0) {
        QFile::remove(path);
        vanishAfterLookups.erase(it);
    }
}

bool ScriptedFileSystem::fileExists(const QString& path) {
    const bool exists = PosixFileSystem::fileExists(path);
    lookedUp(path);
    return exists;
}

Result<QString> ScriptedFileSystem::readFirstLine(const QString& path) {
    if (auto it = firstLineFailures.find(path); it != firstLineFailures.end()) return FsStatus::fromErrno(it->second).outcome();
    return PosixFileSystem::readFirstLine(path);
}

FsListing ScriptedFileSystem::listFolder(const QString& path) {
    if (auto it = listFailures.find(path); it != listFailures.end()) {
        FsListing l;
        l.ok = false;
        l.code = it->second;
        l.error = FsStatus::fromErrno(it->second).error;
        return l;
    }
    return PosixFileSystem::listFolder(path);
}

FsSize ScriptedFileSystem::fileSize(const QString& path) {
    const FsSize size = PosixFileSystem::fileSize(path);
    lookedUp(path);
    return size;
}

FsSize ScriptedFileSystem::countedFileSize(const QString& path, CountedFile& last) {
    const FsSize size = PosixFileSystem::countedFileSize(path, last);
    lookedUp(path);
    return size;
}

// One after the other, each through countedFileSize: the scripts see every look-up as it
// happens.
void ScriptedFileSystem::countFileSizes(std::span<const CountAsk> asks) { FileSystem::countFileSizes(asks); }

FileSystem::CardWrite ScriptedFileSystem::copyToCard(const QString& source, const CardRoot& root, const QString& name,
                                                     const ChunkDone& chunk, CardSourceCopy* kept) {
    const QString target = root.pathOf(name);
    cardCopies << target;
    if (beforeCardCopy) beforeCardCopy(target);
    if (auto it = copyFailures.find(name); it != copyFailures.end()) return {FsStatus::fromErrno(it->second), false};
    CardWrite w = PosixFileSystem::copyToCard(source, root, name, chunk, kept);
    if (auto it = flushFailures.find(name); w.status && it != flushFailures.end()) return {FsStatus::fromErrno(it->second), true};
    return w;
}

FsStatus ScriptedFileSystem::compareWithSource(const QString& source, const CardRoot& root, const QString& name,
                                               const CardSourceCopy* kept, FsCompare* result) {
    const QString cardFile = root.pathOf(name);
    if (!alterOnCard.isEmpty() && name == alterOnCard) {
        QFile f(cardFile);
        if (f.open(QIODevice::ReadWrite) && f.size() > 0) {
            f.seek(f.size() / 2);
            char b = 0;
            f.getChar(&b);
            f.seek(f.size() / 2);
            f.putChar(char(b ^ 0x5A));
        }
    }
    readBacksHeld.push_back(kept && kept->held);
    if (beforeReadBack) beforeReadBack(source, cardFile);
    return PosixFileSystem::compareWithSource(source, root, name, kept, result);
}

FsStatus ScriptedFileSystem::syncVolume(const CardRoot& root) {
    ++syncs;
    if (syncFailure) return FsStatus::fromErrno(syncFailure);
    return PosixFileSystem::syncVolume(root);
}

ssize_t ScriptedFileSystem::copyFileRange(int in, int out, size_t bytes) {
    if (const int call = copyFileRangeCalls++; copyFileRangeFailure && call >= failFromCall) {
        errno = copyFileRangeFailure;
        return -1;
    }
    return PosixFileSystem::copyFileRange(in, out, bytes);
}

ssize_t ScriptedFileSystem::sendFile(int out, int in, size_t bytes) {
    if (const int call = sendFileCalls++; sendFileFailure && call >= failFromCall) {
        errno = sendFileFailure;
        return -1;
    }
    return PosixFileSystem::sendFile(out, in, bytes);
}

void ScriptedFileSystem::countCardVolumeQuery() {
    ++cardVolumeQueries;
    if (afterCardVolume) afterCardVolume(cardVolumeQueries);
}

CardVolume ScriptedFileSystem::cardVolume(const QString& folder, const QStringList& keepOff) {
    const CardVolume v = volume ? *volume : PosixFileSystem::cardVolume(folder, keepOff);
    countCardVolumeQuery();
    return v;
}

CardVolume ScriptedFileSystem::openCardRoot(const QString& folder, const QStringList& keepOff, CardRoot& root) {
    CardVolume v;
    if (!volume) {
        v = PosixFileSystem::openCardRoot(folder, keepOff, root);
    } else {
        v = *volume;
        root = CardRoot();
        if (v.state == CardVolume::State::Ready)
            if (const FsStatus s = openCardFolder(folder, root); !s) {
                v.state = CardVolume::State::NotReady;
                v.reason = s.error;
            }
    }
    countCardVolumeQuery();
    return v;
}

CardVolume ScriptedFileSystem::cardRootVolume(const CardRoot& root, const QStringList& keepOff) {
    const CardVolume v = volume ? *volume : PosixFileSystem::cardRootVolume(root, keepOff);
    countCardVolumeQuery();
    return v;
}

EjectResult ScriptedFileSystem::ejectVolume(const QString& mountPoint) {
    ejectRequests << mountPoint;
    return eject ? *eject : PosixFileSystem::ejectVolume(mountPoint);
}
