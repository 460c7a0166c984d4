#include "platform/InotifyFolderWatcher.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <vector>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace {
// Every change that can alter an entry's size, type or readability, or the entry itself.
constexpr uint32_t kMask = IN_ATTRIB | IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                           IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// File systems whose every change passes through this kernel, so that inotify hears of it.
// Network and FUSE file systems are changed elsewhere too: those are asked each time.
bool localFileSystem(long type) {
    switch (static_cast<unsigned long>(type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0x01021994:  // tmpfs
    case 0x858458F6:  // ramfs
    case 0xF2F52010:  // f2fs
    case 0x4D44:      // vfat, msdos
    case 0x2011BAB0:  // exfat
    case 0x5346544E:  // ntfs3
    case 0x9660:      // iso9660
    case 0x15013346:  // udf
    case 0x3153464A:  // jfs
    case 0x794C7630:  // overlay (changes through it)
        return true;
    default:
        return false;
    }
}

bool sameFolder(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }
}

InotifyFolderWatcher::InotifyFolderWatcher() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    struct statfs proc;
    procFds_ = fd_ >= 0 && ::statfs("/proc/self/fd", &proc) == 0 && static_cast<unsigned long>(proc.f_type) == 0x9FA0;
    // A volume mounted over a file sends no word to its folder's watch; the mount table
    // tells. Without it nothing is watched.
    if (fd_ >= 0 && !openMountTable()) {
        ::close(fd_);
        fd_ = -1;
    }
}

InotifyFolderWatcher::~InotifyFolderWatcher() {
    if (fd_ >= 0) ::close(fd_);
    if (mounts_ >= 0) ::close(mounts_);
}

bool InotifyFolderWatcher::openMountTable() {
    if (mounts_ >= 0) ::close(mounts_);
    struct stat ns;
    mounts_ = ::stat("/proc/self/ns/mnt", &ns) == 0 ? ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC) : -1;
    mountNamespace_ = mounts_ >= 0 ? uint64_t(ns.st_ino) : 0;
    return mounts_ >= 0;
}

// Whether a volume was mounted or unmounted in this process's mount namespace since the last
// time asked (the namespace itself changed included).
bool InotifyFolderWatcher::mountsChanged() {
    struct stat ns;
    if (::stat("/proc/self/ns/mnt", &ns) != 0 || uint64_t(ns.st_ino) != mountNamespace_) {
        openMountTable();
        return true;
    }
    struct pollfd table{mounts_, POLLPRI, 0};
    while (::poll(&table, 1, 0) < 0)
        if (errno != EINTR) return true;
    return (table.revents & (POLLERR | POLLPRI | POLLNVAL)) != 0;
}

bool InotifyFolderWatcher::watch(const QString& folder, uint64_t& device) {
    if (fd_ < 0 || !QDir::isAbsolutePath(folder)) return false;
    if (auto it = folders_.find(folder); it != folders_.end()) {
        device = it->second.device;
        return true;
    }
    const QByteArray name = QFile::encodeName(folder);
    struct stat before, after;
    struct statfs volume;
    if (::stat(name.constData(), &before) != 0 || !S_ISDIR(before.st_mode)) return false;
    if (::statfs(name.constData(), &volume) != 0 || !localFileSystem(volume.f_type)) return false;
    const int wd = ::inotify_add_watch(fd_, name.constData(), kMask);
    if (wd < 0) return false;  // the watch limit, a folder gone meanwhile
    // The watch is on the folder the path named before and after it was made.
    if (::stat(name.constData(), &after) != 0 || !sameFolder(before, after)) {
        if (paths_.find(wd) == paths_.end()) ::inotify_rm_watch(fd_, wd);
        return false;
    }
    keep(folder, wd, uint64_t(after.st_dev), uint64_t(after.st_ino));
    device = uint64_t(after.st_dev);
    return true;
}

bool InotifyFolderWatcher::watchOpen(const QString& folder, int fd, uint64_t& device) {
    // Without the kernel's own /proc, by the path, checked before and after.
    if (fd < 0 || !procFds_ || !QDir::isAbsolutePath(folder)) return watch(folder, device);
    if (auto it = folders_.find(folder); it != folders_.end()) {
        device = it->second.device;
        return true;
    }
    struct stat st;
    struct statfs volume;
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (::fstatfs(fd, &volume) != 0 || !localFileSystem(volume.f_type)) return false;
    // The descriptor's own name in /proc names the folder it holds, whatever its path names
    // by now.
    char own[32];
    std::snprintf(own, sizeof own, "/proc/self/fd/%d", fd);
    const int wd = ::inotify_add_watch(fd_, own, kMask);
    if (wd < 0) return false;  // the watch limit
    keep(folder, wd, uint64_t(st.st_dev), uint64_t(st.st_ino));
    device = uint64_t(st.st_dev);
    return true;
}

void InotifyFolderWatcher::keep(const QString& folder, int wd, uint64_t dev, uint64_t ino) {
    folders_[folder] = Watched{wd, dev, ino, QFile::encodeName(folder)};
    paths_[wd].push_back(folder);
}

void InotifyFolderWatcher::forget(const QString& folder) { drop(folder); }

void InotifyFolderWatcher::drop(const QString& folder) {
    const auto it = folders_.find(folder);
    if (it == folders_.end()) return;
    const int wd = it->second.wd;
    folders_.erase(it);
    const auto w = paths_.find(wd);
    if (w == paths_.end()) return;
    std::erase(w->second, folder);
    if (!w->second.empty()) return;
    paths_.erase(w);
    ::inotify_rm_watch(fd_, wd);
}

FolderWatcher::Changes InotifyFolderWatcher::drain() {
    Changes out;
    if (fd_ < 0) return out;
    if (mounts_ < 0 || mountsChanged()) out.all = true;
    std::set<QString> changed;
    alignas(struct inotify_event) char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) {  // cannot be read: nothing it holds can be trusted
            out.all = true;
            break;
        }
        for (ssize_t at = 0; at < n;) {
            struct inotify_event e;
            std::memcpy(&e, buf + at, sizeof e);
            at += ssize_t(sizeof e + e.len);
            if (e.mask & IN_Q_OVERFLOW) {
                out.all = true;
                continue;
            }
            const auto w = paths_.find(e.wd);
            if (w == paths_.end()) continue;  // a watch already dropped
            changed.insert(w->second.begin(), w->second.end());
            if (e.mask & IN_IGNORED) {  // the kernel ended the watch (folder removed, volume unmounted)
                for (const QString& folder : w->second) folders_.erase(folder);
                paths_.erase(w);
            }
        }
    }
    // A path can come to name another folder without a word to the watch: a folder on the
    // way renamed, a link on the way retargeted, a volume mounted over it.
    std::vector<QString> moved;
    for (const auto& [folder, watched] : folders_) {
        struct stat st;
        if (::stat(watched.path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            uint64_t(st.st_dev) != watched.device || uint64_t(st.st_ino) != watched.inode)
            moved.push_back(folder);
    }
    for (const QString& folder : moved) {
        changed.insert(folder);
        drop(folder);
    }
    out.folders.assign(changed.begin(), changed.end());
    return out;
}
