#include "content/FileSizeCache.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <utility>

FileSizeCache::FileSizeCache(FileSystem& fs, FolderWatcher* watcher) : fs_(fs), watcher_(watcher) {}

FileSizeCache::~FileSizeCache() { unwatchAll(); }

void FileSizeCache::unwatchAll() {
    if (!watcher_) return;
    for (auto it = folders_.cbegin(); it != folders_.cend(); ++it)
        if (it->watched) watcher_->forget(it.key());
}

void FileSizeCache::setFresh(File& file, bool fresh) {
    if (fresh != file.fresh) fresh ? ++fresh_ : --fresh_;
    file.fresh = fresh;
}

void FileSizeCache::stale(File& file) {
    setFresh(file, false);
    file.last.known = false;  // its readability is judged again too
}

void FileSizeCache::beginCount() {
    ++count_;
    fs_.holdCountFolders();
    if (!watcher_) return;
    const FolderWatcher::Changes changes = watcher_->drain();
    if (changes.all)
        for (File& f : files_) stale(f);
    for (const QString& changed : changes.folders) {
        const auto folder = folders_.find(changed);
        if (folder == folders_.end()) continue;
        // Asked whether it is still watched before its files are asked again.
        folder->watched = false;
        folder->tried = 0;
        for (const QString& path : std::as_const(folder->files))
            if (auto f = files_.find(path); f != files_.end()) stale(*f);
    }
}

// A path's folder as the path spells it; a path without a folder and an entry name
// (relative, ending in a separator, "." or "..") stays unwatched.
void FileSizeCache::place(const QString& path, File& file) {
    file.placed = true;
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    if (!watcher_ || cut < 0 || !path.startsWith(QLatin1Char('/'))) return;
    const QStringView name = QStringView(path).sliced(cut + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return;
    // The files of a folder mostly come one after the other: they share its name.
    const QStringView folder = cut == 0 ? QStringView(u"/") : QStringView(path).first(cut);
    if (folder != lastPlaced_) lastPlaced_ = folder.toString();
    file.folder = lastPlaced_;
    folders_[file.folder].files.insert(path);
}

// Whether a file's answer holds until its folder reports a change. Not for a link (its
// target lives elsewhere, or is still to come), a file of several names (written through
// another one, only that folder hears of it), a file of another device than its folder
// (mounted over the entry), nor a look-up that failed for another reason than a missing entry.
bool FileSizeCache::keeps(const File& file, const Folder& folder) const {
    if (!folder.watched) return false;
    const CountedFile& l = file.last;
    if (l.link) return false;
    if (l.error != 0) return l.error == ENOENT;
    if (!l.known || l.device != folder.device) return false;
    return !S_ISREG(l.mode) || l.links <= 1;
}

FsSize FileSizeCache::size(const QString& path) {
    const CountedFile* status = nullptr;
    return size(path, status);
}

FileSizeCache::Folder* FileSizeCache::watchFolderOf(File& file) {
    if (file.folder.isEmpty()) return nullptr;
    Folder& folder = folders_[file.folder];
    // Watched before the file is asked: a change after the answer is then reported.
    if (!folder.watched && folder.tried != count_) {
        folder.tried = count_;
        // On the very folder the file is looked up in.
        folder.watched = watcher_->watchOpen(file.folder, fs_.countFolder(file.folder), folder.device);
    }
    return &folder;
}

FsSize FileSizeCache::size(const QString& path, const CountedFile*& status) {
    File& file = files_[path];
    status = &file.last;
    file.count = count_;
    if (file.fresh || file.asked == count_) return file.answer;
    if (!file.placed) place(path, file);
    const Folder* folder = watchFolderOf(file);
    file.answer = fs_.countedFileSize(path, file.last);
    file.asked = count_;
    setFresh(file, folder && keeps(file, *folder));
    return file.answer;
}

void FileSizeCache::askAll(const std::vector<QString>& paths) {
    std::vector<QString> ask;
    for (const QString& path : paths) {
        File& file = files_[path];
        file.count = count_;
        if (file.fresh || file.asked == count_) continue;
        file.asked = count_;
        if (!file.placed) place(path, file);
        watchFolderOf(file);
        ask.push_back(path);
    }
    if (ask.empty()) return;
    // Every file is in the table by now, so what the asks point to stays where it is.
    std::vector<CountAsk> asks;
    asks.reserve(ask.size());
    for (const QString& path : ask) {
        File& file = *files_.find(path);
        asks.push_back({path, &file.last, &file.answer});
    }
    fs_.countFileSizes(asks);
    for (const QString& path : ask) {
        File& file = *files_.find(path);
        const auto folder = file.folder.isEmpty() ? folders_.cend() : folders_.constFind(file.folder);
        setFresh(file, folder != folders_.cend() && keeps(file, *folder));
    }
}

void FileSizeCache::endCount() {
    fs_.releaseCountFolders();
    for (auto it = files_.begin(); it != files_.end();) {
        if (it->count == count_) {
            ++it;
            continue;
        }
        if (!it->folder.isEmpty()) {
            const auto folder = folders_.find(it->folder);
            if (folder != folders_.end()) {
                folder->files.remove(it.key());
                if (folder->files.isEmpty()) {
                    if (folder->watched) watcher_->forget(folder.key());
                    folders_.erase(folder);
                }
            }
        }
        if (it->fresh) --fresh_;
        it = files_.erase(it);
    }
}
