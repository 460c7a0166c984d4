// The card totals always give what a recount from the disk gives at that moment, whatever
// happened to the files between two actions, with the folder watcher and without it.
#include "content/Mp3Info.h"
#include "form/Core.h"
#include "platform/InotifyFolderWatcher.h"
#include "support/TestCore.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Watching refused for every folder, as when no watch is left.
class RefusingWatcher : public FolderWatcher {
public:
    bool watch(const QString&, uint64_t&) override { return false; }
    void forget(const QString&) override {}
    Changes drain() override { return {}; }
};

// The real watcher whose reports are lost each time (the kernel's queue overflowed).
class OverflowingWatcher : public InotifyFolderWatcher {
public:
    Changes drain() override {
        InotifyFolderWatcher::drain();
        Changes lost;
        lost.all = true;
        return lost;
    }
};

enum class Mode { Watched, NoWatcher, Refused, Overflowing };
const char* name(Mode m) {
    switch (m) {
    case Mode::Watched: return "watched";
    case Mode::NoWatcher: return "no watcher";
    case Mode::Refused: return "watching refused";
    case Mode::Overflowing: return "reports lost";
    }
    return "";
}

std::unique_ptr<FolderWatcher> watcherFor(Mode m) {
    switch (m) {
    case Mode::Watched: return std::make_unique<InotifyFolderWatcher>();
    case Mode::Refused: return std::make_unique<RefusingWatcher>();
    case Mode::Overflowing: return std::make_unique<OverflowingWatcher>();
    case Mode::NoWatcher: break;
    }
    return nullptr;
}

// Writes a file of that size when its folder is there.
bool put(const QString& path, qint64 bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(QByteArray(bytes, 'x')) == bytes;
}
void write(const QString& path, qint64 bytes) { ASSERT_TRUE(put(path, bytes)) << path.toStdString(); }

// A project whose items name files in two folders (one file named by two items), a link to
// a file of a third folder and one to a file still to come, a file of two names and a path
// with no file yet; counted
// through a core with the watcher of its mode.
// With fillers, as many more files in folders of their own, counted through the real file
// system: so many that it looks them up on several threads, from more folders than a count
// holds open at once.
struct Card {
    explicit Card(Mode mode, int fillers = 0) : watcher(watcherFor(mode)) {
        FileSystem& fs = fillers > 0 ? static_cast<FileSystem&>(plain) : t.fs;
        core = std::make_unique<Core>(Platform{t.dialogs, fs, t.tags, nullptr, t.dir.path(), watcher.get()});
        for (int i = 0; i < fillers; ++i) {
            const QString folder = t.path(QStringLiteral("fill/%1").arg(i / 2));
            QDir().mkpath(folder);
            write(folder + QStringLiteral("/%1.mp3").arg(i), 10 + i);
            item(i % 2 ? "music" : "speech", folder + QStringLiteral("/%1.mp3").arg(i));
        }
        QDir().mkpath(t.path("a"));
        QDir().mkpath(t.path("b"));
        QDir().mkpath(t.path("elsewhere"));
        for (int i = 0; i < 4; ++i) {
            write(t.path(QStringLiteral("a/%1.mp3").arg(i)), 1000 + i);
            write(t.path(QStringLiteral("b/%1.mp3").arg(i)), 2000 + i);
        }
        write(t.path("elsewhere/target.mp3"), 3000);
        write(t.path("elsewhere/other.mp3"), 3500);
        QFile::link(t.path("elsewhere/target.mp3"), t.path("a/link.mp3"));
        QFile::link(t.path("elsewhere/to-come.mp3"), t.path("b/dangling.mp3"));
        ::link(QFile::encodeName(t.path("b/0.mp3")).constData(), QFile::encodeName(t.path("elsewhere/second.mp3")).constData());
        for (int i = 0; i < 4; ++i) {
            item("speech", t.path(QStringLiteral("a/%1.mp3").arg(i)));
            item("music", t.path(QStringLiteral("b/%1.mp3").arg(i)));
        }
        item("music", t.path("a/0.mp3"));  // the same file twice
        item("music", t.path("a/link.mp3"));
        item("music", t.path("b/dangling.mp3"));
        item("speech", t.path("b/later.mp3"));
        core->p.firmwareVersion = QStringLiteral("3.04");
    }
    void item(const char* kind, const QString& path) {
        CardRecord r;
        r.kind = CardValue(kind);
        r.value = CardValue(path);
        core->p.mediaItems.push_back(r);
    }
    // What a plain recount from the disk gives now.
    struct Totals {
        int64_t bytes = 0;
        bool missing = false;
        int64_t items = 0;
        bool operator==(const Totals&) const = default;
    };
    Totals recount() {
        PosixFileSystem plain;
        Totals r;
        for (const CardRecord& item : core->p.mediaItems) {
            if (item.kind.toText() != "music" && item.kind.toText() != "speech") continue;
            ++r.items;
            const FsSize size = plain.fileSize(item.value.toText());
            if (size.ok()) r.bytes += *size.bytes;
            else r.missing = true;
        }
        return r;
    }
    // One action's recount; what the project and the status bar then hold.
    Totals counted() {
        core->mp3->refreshCardTotals();
        const Totals r{core->p.totalBytes.toText().toLongLong(), core->p.missingFile,
                       core->p.trackCount.toText().toLongLong()};
        EXPECT_EQ(core->f.sbStatusBar.caption().toStdString(),
                  Mp3Info::statusLine(r.bytes, r.items, QStringLiteral("3.04")).toStdString());
        return r;
    }

    TestCore t;
    PosixFileSystem plain;
    std::unique_ptr<FolderWatcher> watcher;
    std::unique_ptr<Core> core;
};

const Mode kModes[] = {Mode::Watched, Mode::NoWatcher, Mode::Refused, Mode::Overflowing};

TEST(CardTotals, AChangeOnDiskShowsAtTheNextAction) {
    struct Case {
        const char* change;
        std::function<void(TestCore&)> apply;
    };
    const Case cases[] = {
        {"file deleted", [](TestCore& t) { QFile::remove(t.path("a/1.mp3")); }},
        {"file truncated", [](TestCore& t) { QFile(t.path("a/2.mp3")).resize(10); }},
        {"file grown", [](TestCore& t) {
             QFile f(t.path("b/3.mp3"));
             f.open(QIODevice::Append);
             f.write(QByteArray(777, 'y'));
         }},
        {"file replaced by a rename", [](TestCore& t) {
             write(t.path("b/new.tmp"), 50000);
             ::rename(QFile::encodeName(t.path("b/new.tmp")).constData(), QFile::encodeName(t.path("b/1.mp3")).constData());
         }},
        {"file replaced by a folder", [](TestCore& t) {
             QFile::remove(t.path("b/2.mp3"));
             QDir().mkpath(t.path("b/2.mp3"));
         }},
        {"missing file made", [](TestCore& t) { write(t.path("b/later.mp3"), 4444); }},
        {"folder removed", [](TestCore& t) { QDir(t.path("a")).removeRecursively(); }},
        {"folder renamed and another put in its place", [](TestCore& t) {
             QDir().rename(t.path("b"), t.path("b-old"));
             QDir().mkpath(t.path("b"));
             write(t.path("b/0.mp3"), 9);
         }},
        {"folder on the way renamed and replaced", [](TestCore& t) {
             QDir().rename(t.dir.path(), t.dir.path() + "-moved");
             QDir().mkpath(t.path("a"));
             write(t.path("a/3.mp3"), 12345);
         }},
        {"link's target grown", [](TestCore& t) { write(t.path("elsewhere/target.mp3"), 60000); }},
        {"link's missing target made", [](TestCore& t) { write(t.path("elsewhere/to-come.mp3"), 5555); }},
        {"link pointed elsewhere", [](TestCore& t) {
             QFile::remove(t.path("a/link.mp3"));
             QFile::link(t.path("elsewhere/other.mp3"), t.path("a/link.mp3"));
         }},
        {"file written through its other name", [](TestCore& t) {
             QFile f(t.path("elsewhere/second.mp3"));
             f.open(QIODevice::Append);
             f.write(QByteArray(321, 'z'));
         }},
    };
    struct Run {
        Mode mode;
        int fillers;
    };
    std::vector<Run> runs;
    for (const Mode mode : kModes) runs.push_back({mode, 0});
    for (const Mode mode : {Mode::Watched, Mode::NoWatcher}) runs.push_back({mode, 700});
    for (const Run& run : runs)
        for (const Case& c : cases) {
            const Mode mode = run.mode;
            SCOPED_TRACE(std::string(name(mode)) + (run.fillers ? " with many files: " : ": ") + c.change);
            Card card(mode, run.fillers);
            const QString root = card.t.dir.path();
            const Card::Totals before = card.counted();
            ASSERT_EQ(before, card.recount());
            const std::map<QString, int> asked = card.t.fs.lookups;
            EXPECT_EQ(card.counted(), before);  // unchanged between two actions
            if (mode == Mode::Watched && run.fillers == 0) {
                // Only the links and the file of two names were asked again.
                std::map<QString, int> again;
                for (const auto& [path, n] : card.t.fs.lookups)
                    if (n != asked.at(path)) again[path] = n - asked.at(path);
                EXPECT_EQ(again, (std::map<QString, int>{{card.t.path("a/link.mp3"), 1}, {card.t.path("b/dangling.mp3"), 1}, {card.t.path("b/0.mp3"), 1}}));
            }
            c.apply(card.t);
            const Card::Totals now = card.recount();
            ASSERT_NE(now, before);  // the case changes what a recount gives
            EXPECT_EQ(card.counted(), now);
            EXPECT_EQ(card.counted(), now);
            QDir(root + "-moved").removeRecursively();
        }
}

// A volume mounted over a folder of the project or over one of its files, or taken away
// again, shows at the next action. In a child of its own mount namespace.
TEST(CardTotals, AMountOverAFolderOrAFileShowsAtTheNextAction) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(0);
        int failed = 0;
        for (const Mode mode : kModes) {
            ++failed;
            Card card(mode);
            const QByteArray b = QFile::encodeName(card.t.path("b"));
            const QByteArray file = QFile::encodeName(card.t.path("a/2.mp3"));
            const QByteArray other = QFile::encodeName(card.t.path("elsewhere/other.mp3"));
            const std::function<bool()> steps[] = {
                [&] { return ::mount("lwtotals", b.constData(), "tmpfs", 0, "size=1m") == 0 && put(card.t.path("b/1.mp3"), 77); },
                [&] { return ::mount(other.constData(), file.constData(), nullptr, MS_BIND, nullptr) == 0; },
                [&] { return ::umount(file.constData()) == 0; },
                [&] { return ::umount(b.constData()) == 0; },
            };
            if (card.counted() != card.recount()) ::_exit(failed);
            for (const auto& step : steps) {
                const Card::Totals before = card.counted();
                if (!step()) ::_exit(100 + failed);
                const Card::Totals now = card.recount();
                if (now == before || card.counted() != now || card.counted() != now) ::_exit(failed);
            }
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the mode that missed a mount (from 1: watched, no watcher, refused, lost)";
}

// After any sequence of such changes, each action's totals are those of a plain recount.
TEST(CardTotals, EqualARecountAfterRandomChanges) {
    for (const Mode mode : {Mode::Watched, Mode::NoWatcher}) {
        SCOPED_TRACE(name(mode));
        Card card(mode);
        std::mt19937 random(20261226);
        const QStringList folders{"a", "b", "elsewhere"};
        const auto pick = [&](int n) { return int(random() % unsigned(n)); };
        const auto anyFile = [&] {
            static const char* names[] = {"0.mp3", "1.mp3", "2.mp3", "3.mp3", "later.mp3", "target.mp3", "other.mp3"};
            return card.t.path(folders[pick(3)] + "/" + names[pick(7)]);
        };
        for (int step = 0; step < 400; ++step) {
            switch (pick(8)) {
            case 0: QFile::remove(anyFile()); break;
            case 1: QFile(anyFile()).resize(pick(5000)); break;
            case 2: put(anyFile(), pick(9000)); break;
            case 3: {
                const QString folder = card.t.path(folders[pick(3)]);
                put(folder + "/x.tmp", pick(9000));
                QFile::remove(anyFile());
                QFile::rename(folder + "/x.tmp", anyFile());
                break;
            }
            case 4: QDir(card.t.path(folders[pick(2)])).removeRecursively(); break;
            case 5: QDir().mkpath(card.t.path(folders[pick(3)])); break;
            case 6: {
                const QString a = card.t.path(folders[pick(2)]);
                QDir().rename(a, a + "-swap");
                QDir().mkpath(a);
                put(a + "/" + QString::number(pick(4)) + ".mp3", pick(9000));
                QDir(a + "-swap").removeRecursively();
                break;
            }
            case 7: {
                QFile::remove(card.t.path("a/link.mp3"));
                QFile::link(anyFile(), card.t.path("a/link.mp3"));
                break;
            }
            }
            const Card::Totals expected = card.recount();
            ASSERT_EQ(card.counted(), expected) << "step " << step;
        }
    }
}

}
