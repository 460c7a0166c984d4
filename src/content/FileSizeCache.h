#pragma once
// The sizes of many files, counted again and again (the card totals): what was learnt of
// each file is kept while the kernel reports no change in its folder, so a count asks
// the file system only about the files that may have changed. Without a watcher, or for a
// folder that cannot be watched, every count asks about every file (once each, where the
// file's status shows it unchanged). During a count the file system holds each folder
// asked open, so a folder's path is walked once, not once per file.
#include "platform/FileSystem.h"
#include "platform/FolderWatcher.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>
#include <vector>

class FileSizeCache {
public:
    FileSizeCache(FileSystem& fs, FolderWatcher* watcher);
    ~FileSizeCache();
    FileSizeCache(const FileSizeCache&) = delete;
    FileSizeCache& operator=(const FileSizeCache&) = delete;

    // Starts a count: takes in every change reported since the last one.
    void beginCount();
    // During a count: what fs.fileSize(path) gives at this moment.
    FsSize size(const QString& path);
    // The same, with the status of the file as the count knows it (valid until the next
    // call), which is judged anew (a new judgedNs) whenever the file may have changed.
    FsSize size(const QString& path, const CountedFile*& status);
    // During a count, before size is asked for each of paths: asks the file system about
    // all those that may have changed at once, which is sooner for many (a first count).
    void askAll(const std::vector<QString>& paths);
    // Whether a count of this many files would ask the file system about so many of them
    // that askAll is worth its while.
    bool manyToAsk(size_t files) const { return files >= fresh_ + kManyToAsk; }
    // Ends a count: forgets the files it did not ask about, and folders left without files.
    void endCount();

private:
    struct File {
        CountedFile last;
        FsSize answer;
        QString folder;    // empty: a path whose folder is not watched (relative, no entry name)
        bool placed = false;
        bool fresh = false;  // answer holds until the folder reports a change
        uint64_t count = 0;  // the last count that asked
        uint64_t asked = 0;  // the last count that asked the file system (answer is its)
    };
    struct Folder {
        bool watched = false;
        uint64_t device = 0;
        uint64_t tried = 0;  // the last count that tried to watch it
        QSet<QString> files;
    };
    void place(const QString& path, File& file);
    // Watches the file's folder, where it is not yet, before the file is asked.
    Folder* watchFolderOf(File& file);
    void unwatchAll();
    void stale(File& file);
    void setFresh(File& file, bool fresh);
    static constexpr size_t kManyToAsk = 512;
    bool keeps(const File& file, const Folder& folder) const;

    FileSystem& fs_;
    FolderWatcher* watcher_;
    QHash<QString, File> files_;
    QHash<QString, Folder> folders_;
    uint64_t count_ = 0;
    size_t fresh_ = 0;  // of files_, those whose answer holds
    QString lastPlaced_;  // the folder of the file placed last
};
