#include "platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>
#include <limits>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <ctime>
#include <unistd.h>

namespace {
QByteArray native(const QString& p) { return QFile::encodeName(p); }
FsStatus fromErrno() { return FsStatus::fromErrno(errno); }

// Everything from in to out, in the order read.
FsStatus copyBytes(int in, int out) {
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0) return FsStatus::success();
        if (n < 0) { if (errno == EINTR) continue; return fromErrno(); }
        ssize_t done = 0;
        while (done < n) {
            const ssize_t w = ::write(out, buf + done, size_t(n - done));
            if (w < 0) { if (errno == EINTR) continue; return fromErrno(); }
            done += w;
        }
    }
}

// Opens a regular file for reading; a pipe, a device or a folder is refused before it could
// block, act on the device or never end. -1 with the reason in status otherwise.
int openRegularFile(const QByteArray& name, struct stat& st, FsStatus& status) {
    // Looked at before it is opened: opening a device may already act on it.
    if (::stat(name.constData(), &st) != 0) { status = fromErrno(); return -1; }
    if (!S_ISREG(st.st_mode)) { status = FsStatus::failure(notRegularFileError(st.st_mode), EINVAL); return -1; }
    // Not blocking: the name may have been replaced by a pipe since.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) { status = fromErrno(); return -1; }
    if (::fstat(fd, &st) != 0) status = fromErrno();
    else if (!S_ISREG(st.st_mode)) status = FsStatus::failure(notRegularFileError(st.st_mode), EINVAL);
    else return fd;
    ::close(fd);
    return -1;
}
}

QString systemError(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

FsStatus FsStatus::fromErrno(int e) { return failure(systemError(e), e); }

QString joinPath(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return name;
    if (folder.endsWith(QLatin1Char('/'))) return folder + name;
    return folder + QLatin1Char('/') + name;
}

bool PosixFileSystem::fileExists(const QString& path) {
    struct stat st;
    return ::stat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PosixFileSystem::folderExists(const QString& path) {
    struct stat st;
    return ::stat(native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

FsSize PosixFileSystem::fileSize(const QString& path) {
    FsSize r;
    struct stat st;
    if (path.isEmpty()) { r.error = systemError(ENOENT); return r; }
    if (::stat(native(path).constData(), &st) != 0) { r.error = systemError(errno); return r; }
    // Only a regular file has a size worth counting; a pipe or a device has none.
    if (!S_ISREG(st.st_mode)) { r.error = notRegularFileError(st.st_mode); return r; }
    // The size is only worth reporting when the file can be read.
    if (::access(native(path).constData(), R_OK) != 0) { r.error = systemError(errno); return r; }
    r.bytes = int64_t(st.st_size);
    return r;
}

namespace {
int64_t nanoseconds(const struct timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

// Whether a file's readability may be judged from its status alone: the status is looked up
// with the effective ids, readability (access) with the real ones, so only when they agree.
bool idsAgree() {
    static const bool agree = ::getuid() == ::geteuid() && ::getgid() == ::getegid();
    return agree;
}

// A readability judged this long after the file's last status change holds as long as the
// status stays the same; closer to it, it is judged again.
constexpr int64_t kSettledNs = kStatusSettledNs;
}

namespace {
// Looks the file up at (dir, name) and brings last up to date; before is what last held.
// Touches nothing but the file system and last, so several files may be looked up at once.
void countAt(int dir, const char* name, const CountedFile& before, CountedFile& last) {
    const auto failed = [&](int e, bool link) {
        last = CountedFile{};
        last.error = e;
        last.link = link;
    };
    struct stat st;
    // The path itself first: whether it is a link is worth knowing to whoever keeps the
    // answer (a link that names nothing yet included).
    if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return failed(errno, false);
    const bool link = S_ISLNK(st.st_mode);
    if (link && ::fstatat(dir, name, &st, 0) != 0) return failed(errno, true);
    const int64_t changed = nanoseconds(st.st_ctim);
    const bool unchanged = before.known && idsAgree() && before.link == link &&
                           before.device == uint64_t(st.st_dev) && before.inode == uint64_t(st.st_ino) &&
                           before.mode == uint32_t(st.st_mode) && before.owner == uint32_t(st.st_uid) &&
                           before.group == uint32_t(st.st_gid) && before.changedNs == changed &&
                           before.judgedNs - changed >= kSettledNs;
    last = CountedFile{};
    last.known = true;
    last.link = link;
    last.device = uint64_t(st.st_dev);
    last.inode = uint64_t(st.st_ino);
    last.links = uint64_t(st.st_nlink);
    last.mode = uint32_t(st.st_mode);
    last.owner = uint32_t(st.st_uid);
    last.group = uint32_t(st.st_gid);
    last.bytes = int64_t(st.st_size);
    last.changedNs = changed;
    // Only a regular file has a size worth counting, and only when it can be read (the
    // same judgement as fileSize's, kept while the status stays as it was).
    if (!S_ISREG(st.st_mode)) return;
    if (unchanged) {
        last.readError = before.readError;
        last.judgedNs = before.judgedNs;
        return;
    }
    // The real ids, as access takes them.
    last.readError = ::faccessat(dir, name, R_OK, 0) == 0 ? 0 : errno;
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    last.judgedNs = nanoseconds(now);
}

// The answer fileSize gives, from what a look-up brought into last.
FsSize answerOf(const CountedFile& last) {
    FsSize r;
    if (last.error != 0) r.error = systemError(last.error);
    else if (!S_ISREG(last.mode)) r.error = notRegularFileError(last.mode);
    else if (last.readError != 0) r.error = systemError(last.readError);
    else r.bytes = last.bytes;
    return r;
}

// Fewer files than this are looked up one after the other: a thread costs more than they.
constexpr size_t kFilesPerThread = 256;
constexpr unsigned kMostThreads = 8;
}

namespace {
// The folder a count looks whole up from while folders are held (empty: looked up whole).
// A path the kernel would refuse as too long is still asked whole, to be refused.
QByteArrayView heldFolderOf(const QByteArray& whole) {
    const qsizetype cut = whole.lastIndexOf('/');
    const QByteArrayView entry = QByteArrayView(whole).sliced(cut + 1);
    if (!whole.startsWith('/') || whole.size() >= PATH_MAX || entry.isEmpty() || entry == "." || entry == "..") return {};
    return cut == 0 ? QByteArrayView("/") : QByteArrayView(whole).first(cut);
}
}

PosixFileSystem::LookUp PosixFileSystem::lookUp(QByteArray whole) {
    LookUp at;
    at.whole = std::move(whole);
    at.dir = AT_FDCWD;
    // By the whole path, or by the entry's name in its folder held open for the count.
    if (!countFolders_.held) return at;
    const QByteArrayView folder = heldFolderOf(at.whole);
    if (folder.isEmpty()) return at;
    if (const int fd = countFolders_.open(folder); fd >= 0) {
        at.dir = fd;
        at.nameAt = at.whole.lastIndexOf('/') + 1;
    }
    return at;
}

FsSize PosixFileSystem::countedFileSize(const QString& path, CountedFile& last) {
    if (path.isEmpty()) {
        last = CountedFile{};
        last.error = ENOENT;
        return answerOf(last);
    }
    const LookUp at = lookUp(native(path));
    const CountedFile before = last;
    countAt(at.dir, at.whole.constData() + at.nameAt, before, last);
    return answerOf(last);
}

void PosixFileSystem::countFileSizes(std::span<const CountAsk> asks) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    if (asks.size() < 2 * kFilesPerThread || cores < 2) {
        for (const CountAsk& a : asks) *a.answer = countedFileSize(a.path, *a.last);
        return;
    }
    // Where each file is looked up, found here; the look-ups themselves are shared among
    // threads. A run of files ends where a further folder would let go of those held.
    std::vector<LookUp> at;
    at.reserve(asks.size());
    const auto lookUpRun = [&](size_t from) {
        const std::span<const CountAsk> run = asks.subspan(from, at.size());
        const size_t threads = std::min<size_t>({cores, kMostThreads, run.size() / kFilesPerThread});
        const auto lookUpPart = [&](size_t part, size_t parts) {
            for (size_t i = part; i < run.size(); i += parts) {
                CountedFile& last = *run[i].last;
                if (at[i].whole.isEmpty()) {  // an empty path names nothing
                    last = CountedFile{};
                    last.error = ENOENT;
                    continue;
                }
                const CountedFile before = last;
                countAt(at[i].dir, at[i].whole.constData() + at[i].nameAt, before, last);
            }
        };
        std::vector<std::thread> helpers;
        helpers.reserve(threads);
        // A part whose thread cannot be started (the system's limit) is looked up here.
        std::vector<size_t> here{0};
        for (size_t part = 1; part < threads; ++part) {
            try {
                helpers.emplace_back(lookUpPart, part, threads);
            } catch (const std::system_error&) {
                here.push_back(part);
            }
        }
        for (const size_t part : here) lookUpPart(part, std::max<size_t>(threads, 1));
        for (std::thread& t : helpers) t.join();
        for (const CountAsk& a : run) *a.answer = answerOf(*a.last);
        at.clear();
    };
    size_t from = 0;
    for (size_t i = 0; i < asks.size(); ++i) {
        QByteArray whole = native(asks[i].path);
        if (countFolders_.held) {
            const QByteArrayView folder = heldFolderOf(whole);
            if (!folder.isEmpty() && countFolders_.wouldClear(folder)) {
                lookUpRun(from);
                from = i;
            }
        }
        at.push_back(whole.isEmpty() ? LookUp{} : lookUp(std::move(whole)));
    }
    lookUpRun(from);
}

void PosixFileSystem::HeldFolders::clear() {
    for (const int fd : std::as_const(fds_))
        if (fd >= 0) ::close(fd);
    fds_.clear();
    lastFd_ = kNone;
}

bool PosixFileSystem::HeldFolders::wouldClear(QByteArrayView folder) const {
    if (lastFd_ != kNone && folder == QByteArrayView(last_)) return false;
    return fds_.size() >= kMostHeldFolders && !fds_.contains(folder.toByteArray());
}

int PosixFileSystem::HeldFolders::open(QByteArrayView folder) {
    // The files of a folder mostly come one after the other.
    if (lastFd_ != kNone && folder == QByteArrayView(last_)) return lastFd_;
    last_ = folder.toByteArray();
    if (const auto it = fds_.constFind(last_); it != fds_.cend()) return lastFd_ = *it;
    // Few descriptors for a project of very many folders: a folder let go is opened again.
    if (fds_.size() >= kMostHeldFolders) clear();
    lastFd_ = ::open(last_.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    fds_.insert(last_, lastFd_);
    return lastFd_;
}

void PosixFileSystem::holdCountFolders() {
    countFolders_.clear();
    countFolders_.held = true;
}

void PosixFileSystem::releaseCountFolders() {
    countFolders_.clear();
    countFolders_.held = false;
}

int PosixFileSystem::countFolder(const QString& folder) {
    if (!countFolders_.held || !folder.startsWith(QLatin1Char('/'))) return -1;
    const QByteArray name = native(folder);
    return name.size() < PATH_MAX ? countFolders_.open(QByteArrayView(name)) : -1;
}

FsStatus PosixFileSystem::deleteFile(const QString& path) {
    return ::unlink(native(path).constData()) == 0 ? FsStatus::success() : fromErrno();
}

FsStatus PosixFileSystem::copyFile(const QString& source, const QString& target) {
    struct stat st;
    FsStatus opened;
    const int in = openRegularFile(native(source), st, opened);
    if (in < 0) return opened;
    // Only a regular file is written over: a pipe of that name would block, a device take
    // the bytes.
    if (::lstat(native(target).constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        ::close(in);
        return FsStatus::failure(notRegularFileError(st.st_mode), EINVAL);
    }
    const int out = ::open(native(target).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (out < 0) { FsStatus s = fromErrno(); ::close(in); return s; }
    if (::fstat(out, &st) != 0 || !S_ISREG(st.st_mode)) {
        const FsStatus s = FsStatus::failure(notRegularFileError(st.st_mode), EINVAL);
        ::close(out);
        ::close(in);
        return s;
    }
    FsStatus status = copyBytes(in, out);
    if (status.ok && ::fsync(out) != 0) status = fromErrno();
    if (::close(out) != 0 && status.ok) status = fromErrno();
    ::close(in);
    return status;
}

FsListing PosixFileSystem::listFolder(const QString& path) {
    FsListing r;
    DIR* d = ::opendir(native(path).constData());
    if (!d) { r.ok = false; r.code = errno; r.error = systemError(r.code); return r; }
    while (dirent* e = ::readdir(d)) {
        const QString name = QFile::decodeName(e->d_name);
        if (name == QLatin1String(".") || name == QLatin1String("..")) continue;
        if (QFile::encodeName(name) != QByteArray(e->d_name)) { r.undecodable << name; continue; }
        // The folder's entry tells the kind on most file systems; on others it is asked.
        bool folder = e->d_type == DT_DIR, regular = e->d_type == DT_REG;
        if (e->d_type == DT_UNKNOWN) {
            struct stat st;
            if (::lstat(native(joinPath(path, name)).constData(), &st) != 0) continue;
            folder = S_ISDIR(st.st_mode);
            regular = S_ISREG(st.st_mode);
        }
        if (folder) r.folders << name;
        else r.files << name;
        if (regular) r.regular << name;
    }
    ::closedir(d);
    r.files.sort();
    r.folders.sort();
    r.regular.sort();
    return r;
}

FsStatus PosixFileSystem::makeFolders(const QString& path) {
    if (folderExists(path)) return FsStatus::success();
    QString prefix;
    const QStringList parts = path.split(QLatin1Char('/'));
    for (int i = 0; i < parts.size(); ++i) {
        prefix += (i ? QStringLiteral("/") : QString()) + parts[i];
        if (prefix.isEmpty()) continue;
        if (::mkdir(native(prefix).constData(), 0755) != 0 && errno != EEXIST) return fromErrno();
    }
    return folderExists(path) ? FsStatus::success() : FsStatus::fromErrno(ENOTDIR);
}

// deleteFileForced and deleteFolderForced: PosixCardVolume.cpp, with the erasing of a card.

VolumeSize PosixFileSystem::volumeTotalSize(const QString& root) {
    VolumeSize v;
    struct statvfs s;
    if (::statvfs(native(root).constData(), &s) != 0) {
        const int e = errno;
        v.error = systemError(e);
        v.state = (e == ENOMEDIUM || e == ENOENT || e == ENXIO || e == ENODEV)
                      ? VolumeSize::State::NotReady : VolumeSize::State::Failed;
        return v;
    }
    v.state = VolumeSize::State::Ok;
    v.totalBytes = int64_t(s.f_blocks) * int64_t(s.f_frsize);
    return v;
}

Result<QString> PosixFileSystem::readFirstLine(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return Outcome::failure(fileExists(path) ? f.errorString() : systemError(ENOENT));
    QByteArray line = f.readLine(4096);
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    return QString::fromLatin1(line);
}

// ---- Whole files: the card file's reading and writing ----

QString notRegularFileError(unsigned mode) {
    if (S_ISDIR(mode)) return systemError(EISDIR);
    if (S_ISFIFO(mode)) return QStringLiteral("Is a named pipe, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("Is a device, not a file");
    if (S_ISSOCK(mode)) return QStringLiteral("Is a socket, not a file");
    return QStringLiteral("Is not a regular file");
}

FsStatus PosixFileSystem::readFile(const QString& path, QByteArray& bytes, int64_t maxBytes) {
    bytes.clear();
    struct stat st;
    FsStatus status;
    const int fd = openRegularFile(native(path), st, status);
    if (fd < 0) return status;
    if (st.st_size > maxBytes || st.st_size > int64_t(std::numeric_limits<int>::max()) - 1)
        status = FsStatus::fromErrno(EFBIG);
    if (status.ok) {
        // Reads to the end even when the file grew since fstat, up to the limit.
        QByteArray buf(qsizetype(st.st_size), Qt::Uninitialized);
        qsizetype got = 0;
        for (;;) {
            if (got == buf.size()) {
                if (buf.size() >= maxBytes) {
                    char probe;
                    const ssize_t more = ::read(fd, &probe, 1);
                    if (more > 0) status = FsStatus::fromErrno(EFBIG);
                    else if (more < 0 && errno != EINTR) status = fromErrno();
                    break;
                }
                buf.resize(std::min<qsizetype>(qsizetype(maxBytes), buf.size() + 65536));
            }
            const ssize_t n = ::read(fd, buf.data() + got, size_t(buf.size() - got));
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                status = fromErrno();
                break;
            }
            got += n;
        }
        buf.truncate(got);
        if (status.ok) bytes = std::move(buf);
    }
    ::close(fd);
    return status;
}

FsStatus PosixFileSystem::writeFileAtomic(const QString& path, const QByteArray& bytes) {
    // A link is followed: the file it names is replaced, the link stays.
    QString target = path;
    struct stat st;
    if (::lstat(native(path).constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        const QString resolved = QFileInfo(path).canonicalFilePath();
        if (!resolved.isEmpty()) target = resolved;
    }
    // Only a regular file is replaced: a pipe, a device or a folder of that name stays as it is.
    if (::lstat(native(target).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return FsStatus::failure(notRegularFileError(st.st_mode), EINVAL);
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    // A new name beside the target, made only by this call (O_EXCL); the umask applies.
    // Its stem is cut so that the longest name a folder takes still leaves room for it.
    constexpr qsizetype kTempNameStemChars = 200;
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = native(joinPath(folder, QStringLiteral(".%1.%2").arg(info.fileName().left(kTempNameStemChars))
                                           .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))));
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST) return fromErrno();
    }
    if (fd < 0) return FsStatus::fromErrno(EEXIST);
    FsStatus status;
    // The new file keeps the old one's permissions.
    if (::stat(native(target).constData(), &st) == 0 && S_ISREG(st.st_mode) && ::fchmod(fd, st.st_mode & 07777) != 0)
        status = fromErrno();
    qsizetype done = 0;
    while (status.ok && done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (w < 0) {
            if (errno == EINTR) continue;
            status = fromErrno();
        } else {
            done += w;
        }
    }
    if (status.ok && ::fsync(fd) != 0) status = fromErrno();
    if (::close(fd) != 0 && status.ok) status = fromErrno();
    if (status.ok && ::rename(temp.constData(), native(target).constData()) != 0) status = fromErrno();
    if (!status.ok) {
        ::unlink(temp.constData());
        return status;
    }
    // The rename itself reaches the medium with the folder.
    const int dir = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return status;
}

namespace {
// Whether the open files a and b hold the same bytes, both read from their start.
bool sameContents(int a, int b) {
    static constexpr size_t kChunk = 1 << 16;
    std::vector<char> x(kChunk), y(kChunk);
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(a, x.data(), kChunk, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        ssize_t got = 0;
        while (got < n) {
            const ssize_t m = ::pread(b, y.data() + got, size_t(n - got), at + got);
            if (m < 0 && errno == EINTR) continue;
            if (m <= 0) return false;
            got += m;
        }
        if (n == 0) {
            char probe;
            return ::pread(b, &probe, 1, at) == 0;
        }
        if (std::memcmp(x.data(), y.data(), size_t(n)) != 0) return false;
        at += n;
    }
}
}  // namespace

FsStatus PosixFileSystem::copyToNewFile(const QString& source, const QString& folder, const QString& relative,
                                        bool* same) {
    if (same) *same = false;
    const QStringList parts = relative.split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return FsStatus::fromErrno(EINVAL);
    struct stat st;
    FsStatus status;
    const int in = openRegularFile(native(source), st, status);
    if (in < 0) return status;
    // The folder itself is the one chosen, links and all; below it every step is checked.
    int dir = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) { status = fromErrno(); ::close(in); return status; }
    for (int i = 0; i + 1 < parts.size() && status.ok; ++i) {
        const QByteArray name = native(parts[i]);
        int next = ::openat(dir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT) {
            if (::mkdirat(dir, name.constData(), 0755) != 0 && errno != EEXIST) status = fromErrno();
            else next = ::openat(dir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (status.ok && next < 0)
            status = (errno == ELOOP || errno == ENOTDIR || errno == ENOENT) ? FsStatus::fromErrno(ENOTDIR) : fromErrno();
        ::close(dir);
        dir = next;
    }
    if (!status.ok) {
        if (dir >= 0) ::close(dir);
        ::close(in);
        return status;
    }
    const QByteArray name = native(parts.last());
    const int out = ::openat(dir, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    if (out < 0) {
        status = fromErrno();
        if (errno == EEXIST || errno == ELOOP) {
            status = FsStatus::fromErrno(EEXIST);
            // Only a regular file itself is compared: a link there is never read through.
            const int old = ::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
            struct stat ost;
            if (old >= 0 && ::fstat(old, &ost) == 0 && S_ISREG(ost.st_mode) && ost.st_size == st.st_size &&
                sameContents(in, old)) {
                if (same) *same = true;
                status = FsStatus::success();
            }
            if (old >= 0) ::close(old);
        }
        ::close(dir);
        ::close(in);
        return status;
    }
    status = copyBytes(in, out);
    if (status.ok && ::fsync(out) != 0) status = fromErrno();
    if (::close(out) != 0 && status.ok) status = fromErrno();
    if (!status.ok) ::unlinkat(dir, name.constData(), 0);
    else ::fsync(dir);
    ::close(dir);
    ::close(in);
    return status;
}

// --- The private work folder of the card image build ---

FsStatus PosixFileSystem::makePrivateFolder(const QString& path) {
    if (path.isEmpty()) return FsStatus::fromErrno(ENOENT);
    struct stat st;
    if (::lstat(native(path).constData(), &st) != 0) {
        if (errno != ENOENT) return fromErrno();
        const QStringList parts = path.split(QLatin1Char('/'));
        QString prefix;
        for (int i = 0; i < parts.size(); ++i) {
            prefix += (i ? QStringLiteral("/") : QString()) + parts[i];
            if (prefix.isEmpty()) continue;
            if (::mkdir(native(prefix).constData(), 0700) != 0 && errno != EEXIST) return fromErrno();
        }
        if (::lstat(native(path).constData(), &st) != 0) return fromErrno();
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return FsStatus::failure(QStringLiteral("it is not a folder of this user's own"), EEXIST);
    if ((st.st_mode & 077) != 0 && ::chmod(native(path).constData(), 0700) != 0) return fromErrno();
    return FsStatus::success();
}

FsStatus PosixFileSystem::writePrivateFile(const QString& path, const QByteArray& data) {
    const QByteArray name = native(path);
    if (::unlink(name.constData()) != 0 && errno != ENOENT) return fromErrno();
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return fromErrno();
    int err = 0;
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        done += n;
    }
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (err) {
        ::unlink(name.constData());
        return FsStatus::fromErrno(err);
    }
    return FsStatus::success();
}
