#include "platform/InotifyFolderWatcher.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <set>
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

InotifyFolderWatcher::InotifyFolderWatcher() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

InotifyFolderWatcher::~InotifyFolderWatcher() {
    if (fd_ >= 0) ::close(fd_);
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
    folders_[folder] = Watched{wd, uint64_t(after.st_dev), uint64_t(after.st_ino)};
    paths_[wd].push_back(folder);
    device = uint64_t(after.st_dev);
    return true;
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
        if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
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
