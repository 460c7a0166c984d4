// The card's root folder on the real file system: erased through its directory
// descriptor, never following a link nor entering a folder of another device.
#include "platform/FileSystem.h"
#include "platform/PosixFd.h"

#include <QFile>
#include <QStringDecoder>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Names on the card as the system gives them: a byte that is no part of UTF-8 text (a name
// written by a camera in another code page) is kept as one of the code points U+DC80 to
// U+DCFF, which no decoded text holds, so that a name from a listing names its entry again.
QString cardName(const QByteArray& bytes) {
    QString out;
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar lead = uchar(bytes[i]);
        const qsizetype len = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (len > 0 && i + len <= bytes.size()) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString part = utf8(QByteArrayView(bytes).sliced(i, len));
            if (!utf8.hasError()) {
                out += part;
                i += len;
                continue;
            }
        }
        out += QChar(char16_t(0xDC00 + lead));
        ++i;
    }
    return out;
}

QByteArray native(const QString& p) {
    QByteArray out;
    qsizetype from = 0;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const char16_t u = p[i].unicode();
        if (u < 0xDC80 || u > 0xDCFF || (i > 0 && p[i - 1].isHighSurrogate())) continue;
        out += QStringView(p).sliced(from, i - from).toUtf8();
        out += char(u - 0xDC00);
        from = i + 1;
    }
    return out + QStringView(p).sliced(from).toUtf8();
}

using Fd = PosixFd;

// The entries of an open folder with whether each is a folder itself (a link is not).
struct Entry {
    QByteArray name;
    bool folder = false;
};
int listAt(int dir, std::vector<Entry>& out) {
    const int own = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0) return errno;
    DIR* d = ::fdopendir(own);
    if (!d) {
        const int e = errno;
        ::close(own);
        return e;
    }
    errno = 0;
    while (dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..") continue;
        struct stat st;
        if (::fstatat(dir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
        out.push_back({name, S_ISDIR(st.st_mode)});
    }
    ::closedir(d);
    return 0;
}

// Whether the entry name of the open folder parent ("" for the folder fd itself, then
// parent is only compared with) lies on another mount than parent: a volume, or a folder
// of the same device, mounted there. A kernel that does not tell mounts apart leaves this
// to the device check.
bool onOtherMount(int parent, int fd, const char* name) {
    struct statx own, entry;
    if (::statx(parent, "", AT_EMPTY_PATH, STATX_MNT_ID, &own) != 0 ||
        ::statx(fd, name, *name ? AT_SYMLINK_NOFOLLOW : AT_EMPTY_PATH, STATX_MNT_ID, &entry) != 0)
        return false;
    return (own.stx_mask & entry.stx_mask & STATX_MNT_ID) && own.stx_mnt_id != entry.stx_mnt_id;
}

// Removes the folder name of the open folder parent with everything in it, never following
// a link and never entering a folder of another device than device, nor one mounted there.
// A folder of device that this process may not write is made writable first; no file's mode
// is changed. Returns 0 or the errno, with the path (shown is the folder's) of what was not
// removed.
int removeTree(int parent, const QByteArray& name, dev_t device, const QString& shown, QString* failed) {
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    Fd dir(::openat(parent, name.constData(), flags));
    if (dir.fd < 0 && errno == EACCES) {
        // A folder of the card that this process may not read is opened after its mode
        // is changed, never one of another device, never through a link.
        struct stat st;
        if (::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
            st.st_dev == device && !onOtherMount(parent, parent, name.constData()) &&
            ::fchmodat(parent, name.constData(), (st.st_mode & 07777) | S_IRWXU, AT_SYMLINK_NOFOLLOW) == 0)
            dir.fd = ::openat(parent, name.constData(), flags);
        else
            errno = EACCES;
    }
    if (dir.fd < 0) {
        // A link or a file put there since the listing is removed itself.
        if ((errno == ELOOP || errno == ENOTDIR) && ::unlinkat(parent, name.constData(), 0) == 0) return 0;
        if (failed) *failed = shown;
        return errno;
    }
    struct stat st;
    const int statError = ::fstat(dir.fd, &st) != 0                             ? errno
                          : st.st_dev != device || onOtherMount(parent, dir.fd, "") ? EXDEV
                                                                                    : 0;
    if (statError) {
        if (failed) *failed = shown;
        return statError;
    }
    if ((st.st_mode & S_IRWXU) != S_IRWXU) (void)::fchmod(dir.fd, (st.st_mode & 07777) | S_IRWXU);
    std::vector<Entry> entries;
    if (const int e = listAt(dir.fd, entries)) {
        if (failed) *failed = shown;
        return e;
    }
    for (const Entry& e : entries) {
        const QString inner = joinPath(shown, QFile::decodeName(e.name));
        if (e.folder) {
            if (const int err = removeTree(dir.fd, e.name, device, inner, failed)) return err;
        } else if (::unlinkat(dir.fd, e.name.constData(), 0) != 0 && errno != ENOENT) {
            if (failed) *failed = inner;
            return errno;
        }
    }
    if (::unlinkat(parent, name.constData(), AT_REMOVEDIR) != 0) {
        if (failed) *failed = shown;
        return errno;
    }
    return 0;
}

}  // namespace

FsListing PosixFileSystem::listCardRoot(const CardRoot& root) {
    FsListing r;
    std::vector<Entry> entries;
    if (const int e = listAt(root.fd(), entries)) {
        r.ok = false;
        r.code = e;
        r.error = systemError(e);
        return r;
    }
    for (const Entry& e : entries) (e.folder ? r.folders : r.files) << cardName(e.name);
    r.files.sort();
    r.folders.sort();
    return r;
}

bool PosixFileSystem::cardFileExists(const CardRoot& root, const QString& name) {
    struct stat st;
    return ::fstatat(root.fd(), native(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode);
}

FsStatus PosixFileSystem::readCardFirstLine(const CardRoot& root, const QString& name, QString& line) {
    line.clear();
    const QByteArray n = native(name);
    struct stat st;
    if (::fstatat(root.fd(), n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return FsStatus::fromErrno(errno);
    if (!S_ISREG(st.st_mode)) return FsStatus::failure(notRegularFileError(st.st_mode), EINVAL);
    // Not blocking: the name may have been replaced by a pipe since.
    Fd fd(::openat(root.fd(), n.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.fd < 0) return FsStatus::fromErrno(errno == ELOOP ? EINVAL : errno);
    if (::fstat(fd.fd, &st) != 0) return FsStatus::fromErrno(errno);
    if (!S_ISREG(st.st_mode)) return FsStatus::failure(notRegularFileError(st.st_mode), EINVAL);
    QByteArray bytes;
    char buffer[4096];
    while (bytes.size() < qsizetype(sizeof buffer) && !bytes.contains('\n')) {
        const ssize_t got = ::read(fd.fd, buffer, sizeof buffer - size_t(bytes.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return FsStatus::fromErrno(errno);
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    if (const qsizetype end = bytes.indexOf('\n'); end >= 0) bytes.truncate(end);
    while (bytes.endsWith('\r')) bytes.chop(1);
    line = QString::fromLatin1(bytes);
    return FsStatus::success();
}

FsStatus PosixFileSystem::deleteCardFile(const CardRoot& root, const QString& name) {
    return ::unlinkat(root.fd(), native(name).constData(), 0) == 0 ? FsStatus::success() : FsStatus::fromErrno(errno);
}

FileSystem::CardFolderDelete PosixFileSystem::deleteCardFolder(const CardRoot& root, const QString& name) {
    CardFolderDelete d{FsStatus::success(), root.pathOf(name)};
    if (const int e = removeTree(root.fd(), native(name), dev_t(root.device()), root.pathOf(name), &d.failed))
        d.status = FsStatus::fromErrno(e);
    else
        d.failed.clear();
    return d;
}

FsStatus PosixFileSystem::deleteFileForced(const QString& path) {
    // Unlinking needs no permission on the file itself: its mode, which another name of
    // the same file (a hard link) keeps, is never changed, and a link is removed itself.
    return ::unlink(native(path).constData()) == 0 ? FsStatus::success() : FsStatus::fromErrno(errno);
}

FsStatus PosixFileSystem::deleteFolderForced(const QString& path) {
    QByteArray name = native(path);
    while (name.size() > 1 && name.endsWith('/')) name.chop(1);
    struct stat st;
    if (::lstat(name.constData(), &st) != 0) return FsStatus::fromErrno(errno);
    if (!S_ISDIR(st.st_mode)) return deleteFileForced(path);
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray parentName = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : name.left(slash);
    Fd parent(::open(parentName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parent.fd < 0) return FsStatus::fromErrno(errno);
    const int e = removeTree(parent.fd, name.mid(slash + 1), st.st_dev, path, nullptr);
    return e ? FsStatus::fromErrno(e) : FsStatus::success();
}

CardRoot::~CardRoot() {
    if (fd_ >= 0) ::close(fd_);
}

CardRoot& CardRoot::operator=(CardRoot&& o) noexcept {
    if (this == &o) return *this;
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(o.fd_, -1);
    path_ = std::move(o.path_);
    device_ = o.device_;
    inode_ = o.inode_;
    return *this;
}

QString CardRoot::pathOf(const QString& name) const { return joinPath(path_, name); }
