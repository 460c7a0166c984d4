#pragma once
// Folder watching through the kernel's inotify, and the mount table for volumes mounted over
// a watched folder's entries. Without inotify or the mount table (or without a watch left)
// no folder is watched and everything has to be asked as before.
#include <QByteArray>
#include "platform/FolderWatcher.h"

#include <map>

class InotifyFolderWatcher : public FolderWatcher {
public:
    InotifyFolderWatcher();
    ~InotifyFolderWatcher() override;
    InotifyFolderWatcher(const InotifyFolderWatcher&) = delete;
    InotifyFolderWatcher& operator=(const InotifyFolderWatcher&) = delete;

    bool watch(const QString& folder, uint64_t& device) override;
    bool watchOpen(const QString& folder, int fd, uint64_t& device) override;
    void forget(const QString& folder) override;
    Changes drain() override;

    // Whether the kernel's inotify could be opened.
    bool available() const { return fd_ >= 0; }

private:
    struct Watched {
        int wd = -1;
        uint64_t device = 0;
        uint64_t inode = 0;
        QByteArray path;  // the folder's path as the system takes it
    };
    void drop(const QString& folder);
    void keep(const QString& folder, int wd, uint64_t dev, uint64_t ino);
    bool openMountTable();
    bool mountsChanged();
    int fd_ = -1;
    int mounts_ = -1;  // the process's mount table, which polls as changed after a mount
    uint64_t mountNamespace_ = 0;
    bool procFds_ = false;  // /proc/self/fd names the process's descriptors (proc's own file system)
    std::map<QString, Watched> folders_;
    // One watch per folder of the disk: several paths may name it (links, "..").
    std::map<int, std::vector<QString>> paths_;
};
