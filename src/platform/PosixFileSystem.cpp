#include "platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {
QByteArray native(const QString& p) { return QFile::encodeName(p); }
FsStatus fromErrno() { return FsStatus::fromErrno(errno); }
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
    if (S_ISDIR(st.st_mode)) { r.error = systemError(EISDIR); return r; }
    // The size is only worth reporting when the file can be read.
    if (::access(native(path).constData(), R_OK) != 0) { r.error = systemError(errno); return r; }
    r.bytes = int64_t(st.st_size);
    return r;
}

FsStatus PosixFileSystem::deleteFile(const QString& path) {
    return ::unlink(native(path).constData()) == 0 ? FsStatus::success() : fromErrno();
}

FsStatus PosixFileSystem::copyFile(const QString& source, const QString& target) {
    const int in = ::open(native(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return fromErrno();
    const int out = ::open(native(target).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) { FsStatus s = fromErrno(); ::close(in); return s; }
    char buf[1 << 16];
    FsStatus status;
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) { if (errno == EINTR) continue; status = fromErrno(); break; }
        ssize_t done = 0;
        while (done < n) {
            const ssize_t w = ::write(out, buf + done, size_t(n - done));
            if (w < 0) { if (errno == EINTR) continue; status = fromErrno(); break; }
            done += w;
        }
        if (!status.ok) break;
    }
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
        struct stat st;
        if (::lstat(native(joinPath(path, name)).constData(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) r.folders << name;
        else r.files << name;
    }
    ::closedir(d);
    r.files.sort();
    r.folders.sort();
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

FsStatus PosixFileSystem::deleteFileForced(const QString& path) {
    ::chmod(native(path).constData(), 0644);
    return deleteFile(path);
}

FsStatus PosixFileSystem::deleteFolderForced(const QString& path) {
    ::chmod(native(path).constData(), 0755);
    const FsListing l = listFolder(path);
    if (!l.ok) return FsStatus::failure(l.error, l.code);
    for (const QString& f : l.files)
        if (FsStatus s = deleteFileForced(joinPath(path, f)); !s) return s;
    for (const QString& f : l.folders)
        if (FsStatus s = deleteFolderForced(joinPath(path, f)); !s) return s;
    return ::rmdir(native(path).constData()) == 0 ? FsStatus::success() : fromErrno();
}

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

std::optional<QString> PosixFileSystem::readFirstLine(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = fileExists(path) ? f.errorString() : systemError(ENOENT);
        return std::nullopt;
    }
    QByteArray line = f.readLine(4096);
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    return QString::fromLatin1(line);
}
