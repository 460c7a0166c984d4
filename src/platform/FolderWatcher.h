#pragma once
// Changes of the entries of folders, as the kernel reports them: whoever keeps what it
// learnt of files learns here which of them to look at again.
#include <QString>
#include <cstdint>
#include <vector>

class FolderWatcher {
public:
    // The folders in which something changed: an entry made, removed, renamed, written,
    // truncated or given another mode, or the folder itself changed, moved, removed or
    // replaced, or its path names another folder now. Entries are not named: a file system
    // that ignores letter case reports the name on the disk, not the one a path spells.
    struct Changes {
        bool all = false;              // reports were lost: anything in any folder may have changed
        std::vector<QString> folders;  // each once
    };

    virtual ~FolderWatcher() = default;
    // Watches folder (an absolute path) from now on: true when every later change of its
    // entries, of their contents, sizes and modes, and of what the path names, reaches
    // drain; device is then the folder's device. False when it cannot be watched (no such
    // folder, not a local file system, no watch left): ask it again later.
    virtual bool watch(const QString& folder, uint64_t& device) = 0;
    // The same for the folder held open as fd (-1: none), which folder named when it was
    // opened: the watch is then on that very folder, the one whose files are looked up
    // through fd.
    virtual bool watchOpen(const QString& folder, int fd, uint64_t& device) {
        (void)fd;
        return watch(folder, device);
    }
    // Stops watching folder.
    virtual void forget(const QString& folder) = 0;
    // Everything reported since the last drain, without waiting. A folder whose watch
    // ended, or whose path names another folder now, is reported and no longer watched
    // (watch it again).
    virtual Changes drain() = 0;
};
