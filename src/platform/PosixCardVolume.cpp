// Card volumes on the real file system: the card's root folder judged and opened once,
// chunked copies through it, the volume sync, the read-back past the page cache, the mount
// table and the card rules over it. Erasing the card: PosixCardRoot.cpp.
#include "platform/FileSystem.h"
#include "platform/PosixFd.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

namespace {
// Opens a source for reading without blocking: a name replaced by a pipe or a device since the
// checks is refused with the reason instead of blocking the copy or never ending. -1 with
// errno set otherwise (EINVAL for what is not a regular file; *what names it). st is what
// fstat gave of the file opened.
int openSource(const QByteArray& name, QString* what, struct stat& st) {
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    if (S_ISREG(st.st_mode)) return fd;
    if (what) *what = notRegularFileError(st.st_mode);
    ::close(fd);
    errno = EINVAL;
    return -1;
}

QByteArray native(const QString& p) { return QFile::encodeName(p); }

using Fd = PosixFd;

bool writeAll(int fd, const char* data, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w < 0) { if (errno == EINTR) continue; return false; }
        data += w;
        n -= size_t(w);
    }
    return true;
}

// Reads up to n bytes, short only at the end of the file; -1 on an error.
ssize_t readFull(int fd, char* data, size_t n) {
    size_t done = 0;
    while (done < n) {
        const ssize_t r = ::read(fd, data + done, n - done);
        if (r < 0) { if (errno == EINTR) continue; return -1; }
        if (r == 0) break;
        done += size_t(r);
    }
    return ssize_t(done);
}

// The total size of the volume at root, or a negative errno.
int64_t statvfsSize(const QString& root) {
    struct statvfs s;
    if (::statvfs(native(root).constData(), &s) != 0) return -int64_t(errno);
    return int64_t(s.f_blocks) * int64_t(s.f_frsize);
}

QString realPath(const QString& path, int* error) {
    char buf[PATH_MAX];
    if (!::realpath(native(path).constData(), buf)) { if (error) *error = errno; return {}; }
    return QFile::decodeName(buf);
}

// Buffers that the kernel copies into or out of start at a page: one that is not aligned as
// the page cache's pages are is copied at a fraction of the speed (a third on this kind of
// processor), and direct reads need it.
constexpr size_t kPageAlign = 4096;

// The chunk of a read-back from a medium: a direct read waits for its bytes, so few large
// requests keep the medium busy.
constexpr size_t kMediumChunk = 4 << 20;

// The buffers of the card copies and read-backs, one set per thread: fresh pages for each
// file would cost more than the copy itself. 0: the copy's chunks, 1: the card's chunks
// read back from memory; 2 and 3: the card's and the source's read back from a medium.
char* chunkBuffer(int which) {
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    thread_local std::unique_ptr<char, Free> buffers[4];
    if (!buffers[which]) {
        const size_t bytes = which >= 2 ? kMediumChunk : size_t(PosixFileSystem::CardChunkBytes);
        buffers[which].reset(static_cast<char*>(std::aligned_alloc(kPageAlign, bytes)));
        if (!buffers[which]) throw std::bad_alloc();
    }
    return buffers[which].get();
}

// Whether the volume of an open file keeps its files in memory (tmpfs, ramfs): it has no
// medium to wait for. Asked once per volume.
bool inMemory(int fd, uint64_t device) {
    thread_local uint64_t known = 0;
    thread_local bool memory = false;
    if (known != device || known == 0) {
        struct statfs s;
        memory = ::fstatfs(fd, &s) == 0 && (s.f_type == TMPFS_MAGIC || s.f_type == RAMFS_MAGIC);
        known = device;
    }
    return memory;
}

// Each path made absolute and free of links, in the same places ("" for one that does not
// resolve), so that a refusal can name the path by its index. The paths of a project share
// few folders: each folder is resolved once, and a name in it that is no link adds itself.
QStringList realPaths(const QStringList& paths) {
    QStringList out;
    QHash<QString, QString> folders;
    for (const QString& p : paths) {
        const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
        const QStringView name = QStringView(p).sliced(slash + 1);
        if (slash <= 0 || name.isEmpty() || name == u"." || name == u"..") {
            out << realPath(p, nullptr);
            continue;
        }
        const QString folder = p.left(slash);
        auto it = folders.constFind(folder);
        if (it == folders.constEnd()) it = folders.insert(folder, realPath(folder, nullptr));
        struct stat st;
        if (it->isEmpty() || ::lstat(native(p).constData(), &st) != 0 || S_ISLNK(st.st_mode)) out << realPath(p, nullptr);
        else out << joinPath(*it, name.toString());
    }
    return out;
}

// A device number as the mount table writes it ("8:17").
QString deviceText(dev_t d) { return QStringLiteral("%1:%2").arg(::major(d)).arg(::minor(d)); }

CardSourceCopy::Stamp stampOf(const struct stat& st) {
    CardSourceCopy::Stamp s;
    s.device = uint64_t(st.st_dev);
    s.inode = uint64_t(st.st_ino);
    s.size = int64_t(st.st_size);
    s.modifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.changedNs = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

// A file's times are kept to its file system's step (a clock tick; two seconds on FAT): a
// change within the step of the previous one leaves them as they were. The stamp of a
// source changed less than this long ago cannot tell a later change, so such a source is
// read again for the read-back instead of being held.
constexpr int64_t kSettledNs = 3'000'000'000;

bool settled(const CardSourceCopy::Stamp& s) {
    struct timespec now;
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
    const int64_t nowNs = int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
    return std::max(s.modifiedNs, s.changedNs) < nowNs - kSettledNs;
}

}  // namespace

ssize_t PosixFileSystem::copyFileRange(int in, int out, size_t bytes) {
    return ::copy_file_range(in, nullptr, out, nullptr, bytes, 0);
}

ssize_t PosixFileSystem::sendFile(int out, int in, size_t bytes) { return ::sendfile(out, in, nullptr, bytes); }

namespace {
// Whether a kernel copy that failed before its first byte cannot copy between these files at
// all (another file system, no such call): the next way is tried.
bool cannotCopyBetween(int e) { return e == EXDEV || e == EINVAL || e == ENOSYS || e == EOPNOTSUPP; }
}  // namespace

FileSystem::CardWrite PosixFileSystem::copyToCard(const QString& source, const CardRoot& root, const QString& name,
                                                  const ChunkDone& chunk, CardSourceCopy* kept) {
    CardWrite w;
    // A later part of a source copied in parts goes on with the card file of the first.
    const bool goingOn = kept && kept->from > 0;
    const int64_t from = goingOn ? kept->from : 0;
    if (kept) {
        kept->held = false;
        kept->ended = true;
        if (!goingOn) kept->stamp = {};
    }
    const QByteArray out = native(name);
    QString notAFile;
    struct stat st;
    Fd in(openSource(native(source), &notAFile, st));
    if (in.fd < 0) {
        w.status = notAFile.isEmpty() ? FsStatus::fromErrno(errno) : FsStatus::failure(notAFile, EINVAL);
        w.atSource = true;
        return w;
    }
    // How many bytes this copy copies at most (-1: to the end).
    int64_t limit = -1;
    // The stamp is taken before the first byte is read: any later change shows in it.
    if (kept) {
        if (!goingOn) {
            kept->stamp = stampOf(st);
        } else if (!(stampOf(st) == kept->stamp)) {
            // Nothing more is copied: the read-back of this empty part reports the change.
            kept->bytes.resize(0);
            kept->at = 0;
            kept->held = true;
            return w;
        }
        // Bytes read once for several cards stand for the source only while it is as they were read.
        if (kept->shared && (goingOn || !(kept->shared->stamp == kept->stamp))) kept->shared.reset();
        const int64_t rest = std::max<int64_t>(0, int64_t(st.st_size) - from);
        const bool inParts = !kept->shared && kept->partBytes > 0 && (goingOn || int64_t(st.st_size) > kept->partsAbove);
        const int64_t part = inParts ? std::min(rest, kept->partBytes) : rest;
        kept->held = kept->shared || (kept->holdUpTo > 0 && part <= kept->holdUpTo && settled(kept->stamp));
        if (kept->held && inParts) {
            limit = part;
            kept->ended = from + part >= int64_t(st.st_size);
        }
        kept->at = 0;
        if (kept->held && !kept->shared) {
            kept->bytes.resize(qsizetype(part) + qsizetype(kPageAlign));
            const auto address = reinterpret_cast<uintptr_t>(kept->bytes.constData());
            kept->at = qsizetype((kPageAlign - address % kPageAlign) % kPageAlign);
            kept->bytes.resize(kept->at + qsizetype(part));
        } else {
            kept->bytes.resize(0);
        }
    }
    Fd dst(-1);
    if (goingOn) {
        dst.fd = ::openat(root.fd(), out.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (dst.fd < 0) { w.status = FsStatus::fromErrno(errno); return w; }
    } else {
        struct stat there;
        const bool exists = ::fstatat(root.fd(), out.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0;
        // A target that is the source itself (a chime taken from the card's own copy) holds its
        // bytes already: opening it for writing would empty both.
        if (exists && there.st_dev == st.st_dev && there.st_ino == st.st_ino) {
            if (kept) {
                kept->held = false;
                kept->ended = true;
                kept->shared.reset();
            }
            return w;
        }
        // The file is made anew: an entry of that name (a link, a read-only file, another name
        // of a file elsewhere) is removed, never written through.
        if ((exists || errno != ENOENT) && ::unlinkat(root.fd(), out.constData(), 0) != 0 && errno != ENOENT) {
            w.status = FsStatus::fromErrno(errno);
            return w;
        }
        dst.fd = ::openat(root.fd(), out.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (dst.fd < 0) { w.status = FsStatus::fromErrno(errno); return w; }
    }

    auto fail = [&](int e, bool atFlush, bool atSource = false) {
        w.status = FsStatus::fromErrno(e);
        w.atFlush = atFlush;
        w.atSource = atSource;
        ::close(dst.release());
        ::unlinkat(root.fd(), out.constData(), 0);
        return w;
    };
    struct stat made;
    if (::fstat(dst.fd, &made) != 0) return fail(errno, false);
    if (uint64_t(made.st_dev) != root.device()) return fail(EXDEV, false);
    if (goingOn) {
        // The card file the parts before wrote, as they left it.
        if (uint64_t(made.st_ino) != kept->cardInode || int64_t(made.st_size) != from) return fail(ESTALE, false);
        if (::lseek(in.fd, from, SEEK_SET) != from || ::lseek(dst.fd, from, SEEK_SET) != from) return fail(errno, false);
    } else if (kept) {
        kept->cardInode = uint64_t(made.st_ino);
    }
    // The kernel copies between the files where it can (copy_file_range within a file
    // system, sendfile across), otherwise through a buffer. Bytes held for the read-back are
    // read into the held buffer and written from there. A kernel copy that fails midway
    // leaves the rest to reads and writes, which tell whether the source or the card failed.
    const bool holding = kept && kept->held;
    const uint64_t fromDevice = uint64_t(st.st_dev);
    constexpr int CopyRange = 0, ReadWrite = 2;
    int way = holding ? ReadWrite
              : kernelCopyBetween_.from == fromDevice && kernelCopyBetween_.to == root.device() ? kernelCopyBetween_.way
                                                                                                : CopyRange;
    char* buf = nullptr;
    int64_t done = 0;
    while (limit < 0 || done < limit) {
        const int64_t want = limit < 0 ? CardChunkBytes : std::min(CardChunkBytes, limit - done);
        ssize_t n = -1;
        if (way != ReadWrite) {
            n = way == CopyRange ? copyFileRange(in.fd, dst.fd, size_t(want)) : sendFile(dst.fd, in.fd, size_t(want));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && done == 0 && cannotCopyBetween(errno)) {
                kernelCopyBetween_ = {fromDevice, root.device(), ++way};
                continue;
            }
            // Some file systems tell no size to the kernel's copy, which then copies nothing.
            if (n < 0 || (n == 0 && done == 0 && int64_t(st.st_size) > from)) {
                if (::lseek(in.fd, from + done, SEEK_SET) != from + done || ::lseek(dst.fd, from + done, SEEK_SET) != from + done)
                    return fail(errno, false);
                way = ReadWrite;
                continue;
            }
        } else if (holding && kept->shared) {
            // The bytes read once for every card: written as they are, the source not read again.
            n = ssize_t(std::min(want, kept->heldSize() - done));
            if (n > 0 && !writeAll(dst.fd, kept->heldData() + done, size_t(n))) return fail(errno, false);
        } else {
            const int64_t room = holding && kept->held ? kept->heldSize() - done : 0;
            if (room > 0) buf = kept->bytes.data() + kept->at + done;
            else buf = chunkBuffer(0);
            n = readFull(in.fd, buf, size_t(room > 0 ? std::min(room, want) : want));
            if (n < 0) return fail(errno, false, true);
            // A source that grew since the copy began is no longer held whole: the
            // read-back reads it again (and its stamp tells that it changed).
            if (n > 0 && room <= 0 && holding) kept->held = false;
            if (n > 0 && !writeAll(dst.fd, buf, size_t(n))) return fail(errno, false);
        }
        if (n == 0) break;
        done += n;
        if (chunk) chunk(done);
    }
    if (holding && kept->held && !kept->shared) kept->bytes.resize(kept->at + qsizetype(done));  // a source that shrank
    if (limit >= 0 && done < limit) kept->ended = true;
    // The data reach the medium with the volume's sync, before the read-back.
    if (::close(dst.release()) != 0) return fail(errno, true);
    return w;
}

namespace {

// The card file of a read-back, read from its start. It is opened for direct reads where the
// file system takes them: the bytes come from the medium into the buffer, past the page
// cache (whose pages of the file are dropped first all the same), without the kernel's
// copy. A direct read refused for this file, buffer or offset goes on through the page cache.
struct CardFile {
    int fd = -1;
    int64_t size = 0;    // as the file was opened
    int64_t offset = 0;  // read so far
    // Up to n bytes (n a multiple of kPageAlign, buf page-aligned), short only at the end of
    // the file; -1 on an error.
    ssize_t read(char* buf, size_t n) {
        size_t done = 0;
        while (done < n) {
            const ssize_t r = ::read(fd, buf + done, n - done);
            if (r < 0) {
                if (errno == EINTR) continue;
                if (errno == EINVAL && dropDirect()) continue;
                return -1;
            }
            if (r == 0) break;
            done += size_t(r);
            offset += r;
            // A direct read ends short at the end of the file; another from there would
            // start off a block.
            if (size_t(r) % kPageAlign != 0 && offset >= size && isDirect()) break;
        }
        return ssize_t(done);
    }
    bool isDirect() const {
        const int flags = ::fcntl(fd, F_GETFL);
        return flags >= 0 && (flags & O_DIRECT);
    }
    bool dropDirect() {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || !(flags & O_DIRECT)) return false;
        return ::fcntl(fd, F_SETFL, flags & ~O_DIRECT) == 0;
    }
};

// Compares the card file, read from card.offset on in chunks, with the bytes next() yields for
// each chunk; next(n, buffer) returns how many bytes of the source follow (at most n), or
// -1 on an error. Returns false on a read error of either side (cmp.sourceFailed tells
// which).
template <typename Source>
bool compareChunks(CardFile& card, char* cardBuf, size_t chunkBytes, Source next, FsCompare& cmp) {
    int64_t offset = card.offset;
    bool cardEnded = false;  // a short chunk ended at the end of the card file
    for (;;) {
        const char* a = nullptr;
        const ssize_t na = next(chunkBytes, &a);
        if (na < 0) { cmp.sourceFailed = true; return false; }
        const ssize_t nb = cardEnded ? 0 : card.read(cardBuf, chunkBytes);
        if (nb < 0) return false;
        cardEnded = size_t(nb) < chunkBytes;
        const ssize_t n = std::min(na, nb);
        if (std::memcmp(a, cardBuf, size_t(n)) != 0) {
            ssize_t i = 0;
            while (a[size_t(i)] == cardBuf[size_t(i)]) ++i;
            cmp.firstDifference = offset + i;
            return true;
        }
        if (na != nb) { cmp.firstDifference = offset + n; return true; }
        if (na == 0) { cmp.equal = true; return true; }
        offset += na;
    }
}

// The read-back's chunk: small enough to stay in the processor's cache between the read
// and the comparison.
constexpr size_t kReadBackChunk = 256 * 1024;

}  // namespace

FsStatus PosixFileSystem::compareWithSource(const QString& source, const CardRoot& root, const QString& name,
                                            const CardSourceCopy* kept, FsCompare* result) {
    FsCompare cmp;
    // Whatever fails, the caller learns which side it was.
    auto failed = [&](const FsStatus& s) {
        if (result) *result = cmp;
        return s;
    };
    const QByteArray cardName = native(name);
    constexpr int kOpenCard = O_RDONLY | O_NOFOLLOW | O_CLOEXEC;
    Fd card(::openat(root.fd(), cardName.constData(), kOpenCard | O_DIRECT));
    if (card.fd < 0 && errno == EINVAL) card.fd = ::openat(root.fd(), cardName.constData(), kOpenCard);
    if (card.fd < 0) return failed(FsStatus::fromErrno(errno));
    struct stat st;
    if (::fstat(card.fd, &st) != 0) return failed(FsStatus::fromErrno(errno));
    if (uint64_t(st.st_dev) != root.device()) return failed(FsStatus::fromErrno(EXDEV));
    // A part of a source copied in parts is read from its place in the file on. The volume
    // was synced since the copy, so the file's cached pages are clean: dropping them makes
    // the reads below come from the medium also where a direct read is not taken.
    const int64_t from = kept ? kept->from : 0;
    ::posix_fadvise(card.fd, from, 0, POSIX_FADV_DONTNEED);
    CardFile cardFile{card.fd, int64_t(st.st_size), from};
    if (from > 0 && ::lseek(card.fd, from, SEEK_SET) != from) return failed(FsStatus::fromErrno(errno));
    // From memory, chunks that stay in the processor's cache between the read and the
    // comparison; from a medium, large ones.
    const bool memory = inMemory(card.fd, root.device());
    char* cardBuf = chunkBuffer(memory ? 1 : 2);
    const size_t chunk = memory ? kReadBackChunk : kMediumChunk;
    if (kept && kept->held) {
        const char* bytes = kept->heldData();
        const int64_t size = kept->heldSize();
        int64_t at = 0;
        auto next = [&](size_t n, const char** a) {
            const ssize_t k = ssize_t(std::min<int64_t>(int64_t(n), size - at));
            *a = bytes + at;
            at += k;
            return k;
        };
        if (!compareChunks(cardFile, cardBuf, chunk, next, cmp)) return failed(FsStatus::fromErrno(errno));
    } else {
        QString notAFile;
        struct stat sst;
        Fd src(openSource(native(source), &notAFile, sst));
        if (src.fd < 0) {
            cmp.sourceFailed = true;
            return failed(notAFile.isEmpty() ? FsStatus::fromErrno(errno) : FsStatus::failure(notAFile, EINVAL));
        }
        if (from > 0 && ::lseek(src.fd, from, SEEK_SET) != from) {
            cmp.sourceFailed = true;
            return failed(FsStatus::fromErrno(errno));
        }
        char* srcBuf = chunkBuffer(memory ? 0 : 3);
        const size_t sourceChunk = memory ? size_t(CardChunkBytes) : kMediumChunk;
        bool srcEnded = false;
        auto next = [&](size_t n, const char** a) {
            *a = srcBuf;
            if (srcEnded) return ssize_t(0);
            const ssize_t k = readFull(src.fd, srcBuf, n);
            srcEnded = k >= 0 && size_t(k) < n;
            return k;
        };
        if (!compareChunks(cardFile, cardBuf, sourceChunk, next, cmp)) return failed(FsStatus::fromErrno(errno));
    }
    // The card matched what was copied; that must still be what the source holds.
    if (kept) {
        if (::stat(native(source).constData(), &st) != 0 || !(stampOf(st) == kept->stamp)) {
            cmp.equal = false;
            cmp.sourceChanged = true;
        }
    }
    if (result) *result = cmp;
    return FsStatus::success();
}

FsStatus PosixFileSystem::syncVolume(const CardRoot& root) {
    if (::syncfs(root.fd()) != 0) return FsStatus::fromErrno(errno);
    return FsStatus::success();
}

FsStatus PosixFileSystem::checkCardSource(const QString& path, int64_t* bytes) {
    QString notAFile;
    struct stat st;
    Fd in(openSource(native(path), &notAFile, st));
    if (in.fd < 0) return notAFile.isEmpty() ? FsStatus::fromErrno(errno) : FsStatus::failure(notAFile, EINVAL);
    if (bytes) *bytes = int64_t(st.st_size);
    return FsStatus::success();
}

bool PosixFileSystem::readCardSource(const QString& path, int64_t maxBytes, CardSourceBytes& into) {
    struct stat st;
    Fd in(openSource(native(path), nullptr, st));
    if (in.fd < 0) return false;
    into.stamp = stampOf(st);
    const int64_t size = int64_t(st.st_size);
    if (size > maxBytes || !settled(into.stamp)) return false;
    // One byte more than the stamp tells: a source that grew meanwhile is not read whole.
    into.bytes.resize(qsizetype(size) + qsizetype(kPageAlign) + 1);
    const auto address = reinterpret_cast<uintptr_t>(into.bytes.constData());
    into.at = qsizetype((kPageAlign - address % kPageAlign) % kPageAlign);
    const ssize_t n = readFull(in.fd, into.bytes.data() + into.at, size_t(size) + 1);
    if (n != ssize_t(size)) return false;
    into.bytes.resize(into.at + qsizetype(size));
    return true;
}

std::vector<MountEntry> PosixFileSystem::mountTable() {
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return parseMountInfo(f.readAll());
}

CardVolume PosixFileSystem::cardVolume(const QString& folder, const QStringList& keepOff) {
    int e = 0;
    const QString path = realPath(folder, &e);
    if (path.isEmpty()) {
        CardVolume v;
        v.code = e;
        v.reason = QStringLiteral("%1: %2").arg(folder, systemError(e));
        return v;
    }
    struct stat st;
    if (::stat(native(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        CardVolume v;
        v.code = ENOTDIR;
        v.reason = QStringLiteral("%1 is not a folder.").arg(folder);
        return v;
    }
    return judgeCardVolume(path, mountTable(), realPaths(keepOff), statvfsSize);
}

QString PosixFileSystem::resolveCardDrive(const QString& drive) {
    const QString real = realPath(drive, nullptr);
    return real.isEmpty() ? drive : real;
}

FsStatus PosixFileSystem::openCardFolder(const QString& folder, CardRoot& root) {
    root = CardRoot();
    const QByteArray name = native(folder);
    Fd fd(::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.fd < 0) return FsStatus::fromErrno(errno);
    struct stat opened, there;
    if (::fstat(fd.fd, &opened) != 0) return FsStatus::fromErrno(errno);
    if (::lstat(name.constData(), &there) != 0) return FsStatus::fromErrno(errno);
    if (there.st_dev != opened.st_dev || there.st_ino != opened.st_ino)
        return FsStatus::failure(QStringLiteral("the folder changed while it was opened"), ESTALE);
    root = CardRoot(fd.release(), folder, uint64_t(opened.st_dev), uint64_t(opened.st_ino));
    return FsStatus::success();
}

CardVolume PosixFileSystem::openCardRoot(const QString& folder, const QStringList& keepOff, CardRoot& root) {
    root = CardRoot();
    CardVolume v = PosixFileSystem::cardVolume(folder, keepOff);
    if (v.state != CardVolume::State::Ready) return v;
    auto notReady = [&](const QString& reason, int code) {
        root = CardRoot();
        v.state = CardVolume::State::NotReady;
        v.reason = reason;
        v.code = code;
        return v;
    };
    // The volume was judged at the folder's real path: only that very folder is opened.
    if (v.mount.mountPoint != folder)
        return notReady(QStringLiteral("%1 is no longer the folder that was checked (it is %2 now).")
                            .arg(folder, v.mount.mountPoint), ESTALE);
    if (const FsStatus s = openCardFolder(folder, root); !s)
        return notReady(QStringLiteral("%1: %2").arg(folder, s.error), s.code);
    // Opened through no link, on the device mounted there.
    if (realPath(folder, nullptr) != folder || deviceText(dev_t(root.device())) != v.mount.device)
        return notReady(QStringLiteral("%1 changed while it was opened as the card.").arg(folder), ESTALE);
    return v;
}

CardVolume PosixFileSystem::cardRootVolume(const CardRoot& root, const QStringList& keepOff) {
    CardVolume v = PosixFileSystem::cardVolume(root.path(), keepOff);
    if (v.state != CardVolume::State::Ready) return v;
    struct stat st;
    if (v.mount.mountPoint != root.path() || ::lstat(native(root.path()).constData(), &st) != 0 ||
        uint64_t(st.st_dev) != root.device() || uint64_t(st.st_ino) != root.inode()) {
        v.state = CardVolume::State::NotReady;
        v.reason = QStringLiteral("%1 is no longer the card that was written.").arg(root.path());
    }
    return v;
}

std::vector<VolumeChoice> PosixFileSystem::listVolumes(const QStringList& keepOff) {
    std::vector<VolumeChoice> out;
    for (VolumeChoice& v : classifyVolumes(
             mountTable(), realPaths(keepOff),
             [](const MountEntry& m) {
                 return readBlockInfo(m.device, QStringLiteral("/sys"), QStringLiteral("/dev/disk/by-label"));
             },
             statvfsSize)) {
        if (!v.listed) continue;
        // A card is a folder with room on it: a file mounted on a file (a container's
        // /etc/hosts) is no volume, and an empty one that may be a card is none either.
        struct stat st;
        if (::stat(native(v.mountPoint).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        if (v.refusal.isEmpty() && v.totalBytes < 1000000) continue;
        out.push_back(std::move(v));
    }
    return out;
}
