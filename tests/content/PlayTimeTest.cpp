// The playing times: read once per file from TagLib's audio properties, in the background,
// shown beside each file's size and as the card's total, and read again only when a file
// changed on disk. The tests look once the times are read (settlePlayTimes), as scripts do.
#include "content/FolderImport.h"
#include "content/Mp3Info.h"
#include "cardfile/CardFileCommands.h"
#include "form/StartUp.h"
#include "model/Cp1252.h"
#include "model/RecordKinds.h"
#include "platform/InotifyFolderWatcher.h"
#include "support/TestCore.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>

namespace {

QString fixture(const char* name) { return QStringLiteral(CONTENT_FIXTURES "/") + QLatin1String(name); }

// Holds every reading of a playing time until opened: what the core does while times are
// still being read.
class Gate {
public:
    // Waits here while closed.
    void pass() {
        std::unique_lock<std::mutex> lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
        --waiting_;
    }
    void open() { set(true); }
    void close() { set(false); }
    // Until a reading waits at the gate.
    void untilWaiting() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return waiting_ > 0; });
    }

private:
    void set(bool open) {
        const std::lock_guard<std::mutex> lock(mutex_);
        open_ = open;
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    int waiting_ = 0;
};

// Opens the gate when the test ends, before the core (made after the gate) waits for the
// reading held in it.
struct OpenAtEnd {
    Gate& gate;
    ~OpenAtEnd() { gate.open(); }
};

class GatedTimes : public ScriptedTagReader {
public:
    Gate gate;
    Mp3Time playingTime(const QString& path) override {
        gate.pass();
        return ScriptedTagReader::playingTime(path);
    }
};

// TagLib's times, held before the file is opened or after it was read.
class GatedTagLib : public TagLibReader {
public:
    explicit GatedTagLib(bool holdAfterReading) : TagLibReader(cp1252::decode), after_(holdAfterReading) {}
    Gate gate;
    Mp3Time playingTime(const QString& path) override {
        if (!after_) gate.pass();
        Mp3Time time = TagLibReader::playingTime(path);
        if (after_) gate.pass();
        return time;
    }

private:
    const bool after_;
};

// A core of its own with the given tag readers (times: the one the playing times are read
// with, on their own thread), watching the project's folders as the window and the command
// line do (or not).
struct Card {
    Card(TagReader& tags, TagReader& times, bool watched = true) {
        if (watched) watcher = std::make_unique<InotifyFolderWatcher>();
        core = std::make_unique<Core>(Platform{t.dialogs, t.fs, tags, nullptr, t.dir.path(), watcher.get(), &times});
        core->p.workDir = t.path(QStringLiteral("work"));
        EXPECT_TRUE(core->startUp->Form_Load());
        core->p.lstLangs.addItem(QStringLiteral("English"));
        core->p.lstLangs.setListIndex(0);
    }
    Project& p() { return core->p; }
    MainForm& f() { return core->f; }
    // A speech title in English whose file is path, straight into the project.
    void speech(const QString& title, const QString& path) {
        p().lstSpTitles.addItem(title);
        item(records::kSpeech, title, QStringLiteral("English"), path);
    }
    void item(const QString& kind, const QString& name, const QString& group, const QString& path) {
        CardRecord r;
        r.kind = CardValue(kind);
        r.name = CardValue(name);
        r.group = CardValue(group);
        r.value = CardValue(path);
        p().mediaItems.push_back(r);
    }
    // Selects the title, which shows its file.
    void selectTitle(const QString& title) { p().lstSpTitles.setListIndex(p().lstSpTitles.indexOf(title)); }
    QString speechTime() { return f().speech.lblSpPlayTime.caption(); }
    QString cardTime() { return f().create.lblCardPlayTime.caption(); }
    void settle() { core->settlePlayTimes(); }

    TestCore t;
    std::unique_ptr<InotifyFolderWatcher> watcher;
    std::unique_ptr<Core> core;
};

// ---- Real files, as encoders and taggers write them ----

TEST(PlayTime, RealFilesShowTheirTimeAndOthersNone) {
    TagLibReader tagLib{cp1252::decode};
    TagLibReader timeReader{cp1252::decode};
    Card c(tagLib, timeReader);
    const QString dir = c.t.path(QStringLiteral("made"));
    // Silent frames of 26.1 ms at 128 kbit/s, without a VBR header: the time comes from the
    // first frame and the last, which lies near the end of a file of 834 KB.
    const QString longCbr = dir + QStringLiteral("/long.mp3");
    writeFile(longCbr, silentMp3(2000));
    // A last frame further from the end than is read: no time rather than a wrong one.
    const QString trailing = dir + QStringLiteral("/trailing.mp3");
    writeFile(trailing, silentMp3(100) + QByteArray(300 * 1024, 'x'));
    const QString text = dir + QStringLiteral("/text.mp3");
    writeFile(text, QByteArray("not audio at all\n").repeated(100));
    const QString empty = dir + QStringLiteral("/empty.mp3");
    writeFile(empty, {});
    const QString missing = dir + QStringLiteral("/missing.mp3");

    struct Case {
        const char* what;
        QString path;
        std::optional<double> ffprobeMs;  // what ffprobe gives for the file
        const char* shown;
    };
    const Case cases[] = {
        {"lame CBR with its Info header", fixture("lame-cbr.mp3"), 2533.878, "0:03"},
        {"lame VBR with a Xing header", fixture("lame-vbr.mp3"), 4257.959, "0:04"},
        {"lame CBR without a header", fixture("lame-noheader.mp3"), 1332.125, "0:01"},
        {"ffmpeg CBR with its Info header", fixture("ffmpeg-cbr.mp3"), 3265.306, "0:03"},
        {"ffmpeg CBR without a header", fixture("ffmpeg-noheader.mp3"), 1776.250, "0:02"},
        {"lame VBR tagged by kid3-cli", fixture("kid3-tagged.mp3"), 4257.959, "0:04"},
        {"ffmpeg MPEG-2.5 at 8 kHz", fixture("layer3-8khz.mp3"), 504.0, "0:01"},
        {"a long CBR stream without a header", longCbr, 52125.0, "0:52"},
        {"frames followed by 300 KB of other bytes", trailing, std::nullopt, ""},
        {"MPEG audio Layer II, which the player does not play", fixture("layer2.mp3"), std::nullopt, ""},
        {"no audio", text, std::nullopt, ""},
        {"an empty file", empty, std::nullopt, ""},
        {"a missing file", missing, std::nullopt, ""},
    };
    // One frame at 44.1 kHz (1152 samples) or 22.05 kHz (576 samples); at 8 kHz one is 72 ms.
    constexpr double kFrameMs = 26.2;
    for (const Case& k : cases) c.speech(QString::fromLatin1(k.what), k.path);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Mp3Time time = tagLib.playingTime(k.path);
        ASSERT_EQ(time.ms.has_value(), k.ffprobeMs.has_value());
        if (k.ffprobeMs) {
            EXPECT_LE(std::abs(double(*time.ms) - *k.ffprobeMs), kFrameMs) << *time.ms;
        }

        c.selectTitle(QString::fromLatin1(k.what));
        EXPECT_EQ(c.f().speech.txtSpeechFile.text(), k.path);
        c.settle();
        EXPECT_EQ(c.speechTime(), QString::fromLatin1(k.shown));
    }
    // Only the missing file gives a message: the others are shown with their size.
    EXPECT_EQ(c.t.dialogs.messages.size(), 1u);
    // The total counts the files whose time is known.
    EXPECT_EQ(c.cardTime(), QStringLiteral("1:10 + 5 tracks of unknown length"));
}

// ---- Texts ----

TEST(PlayTime, TimesAreMinutesAndSecondsThenHours) {
    const std::pair<std::optional<int64_t>, const char*> times[] = {
        {std::nullopt, ""},   {0, "0:00"},        {499, "0:00"},       {500, "0:01"},
        {59499, "0:59"},      {59500, "1:00"},    {754000, "12:34"},   {3599499, "59:59"},
        {3599500, "1:00:00"}, {3661000, "1:01:01"}, {36000000, "10:00:00"}, {450000000, "125:00:00"},
    };
    for (const auto& [ms, text] : times) EXPECT_EQ(Mp3Info::playTimeText(ms), QString::fromLatin1(text)) << text;
    EXPECT_EQ(Mp3Info::totalPlayTimeText(0, 0), "0:00");
    EXPECT_EQ(Mp3Info::totalPlayTimeText(3661000, 0), "1:01:01");
    EXPECT_EQ(Mp3Info::totalPlayTimeText(3661000, 1), "1:01:01 + 1 track of unknown length");
    EXPECT_EQ(Mp3Info::totalPlayTimeText(0, 2), "2 tracks of unknown length");
    // While times are being read: what is known so far, and how many files are still read.
    EXPECT_EQ(Mp3Info::totalPlayTimeText(0, 0, 4080), "still reading 4080 files");
    EXPECT_EQ(Mp3Info::totalPlayTimeText(0, 0, 1), "still reading 1 file");
    EXPECT_EQ(Mp3Info::totalPlayTimeText(3723000, 0, 120), "1:02:03 (still reading 120 files)");
    EXPECT_EQ(Mp3Info::totalPlayTimeText(0, 1, 2), "1 track of unknown length (still reading 2 files)");
    EXPECT_EQ(Mp3Info::totalPlayTimeText(61000, 2, 1), "1:01 + 2 tracks of unknown length (still reading 1 file)");
}

TEST(PlayTime, TheTotalCountsEveryItemWhoseTimeIsKnown) {
    ScriptedTagReader tags, times;
    Card c(tags, times);
    const QString a = c.t.makeFile(QStringLiteral("a.mp3"), 1000000);
    const QString b = c.t.makeFile(QStringLiteral("b.mp3"), 500000);
    const QString untimed = c.t.makeFile(QStringLiteral("untimed.mp3"), 100);
    const QString gone = c.t.path(QStringLiteral("gone.mp3"));
    times.times[a] = 61000;
    times.times[b] = 3599600;
    times.times[gone] = 1000;  // it would have one, were it there
    c.speech(QStringLiteral("A"), a);
    c.item(records::kMusic, QStringLiteral("B"), QStringLiteral("Rock"), b);
    c.item(records::kMusic, QStringLiteral("A again"), QStringLiteral("Rock"), a);  // counted twice, as its bytes
    c.item(records::kEmpty, QStringLiteral("Removed"), QStringLiteral("Rock"), b);
    c.core->mp3->refreshCardTotals();
    c.settle();
    EXPECT_EQ(c.cardTime(), "1:02:02");
    EXPECT_EQ(times.calls.playingTime, 2);  // each file once

    c.speech(QStringLiteral("Untimed"), untimed);
    c.speech(QStringLiteral("Gone"), gone);
    c.core->mp3->refreshCardTotals();
    c.settle();
    EXPECT_EQ(c.cardTime(), "1:02:02 + 2 tracks of unknown length");
    // The status bar keeps its text.
    EXPECT_EQ(c.f().sbStatusBar.caption().toStdString(),
              Mp3Info::statusLine(2500100, 5, c.p().firmwareVersion).toStdString());
}

// Items come, go, move and change their file between counts: the total a core keeps from
// count to count is the one a core counting the same items for the first time gives.
TEST(PlayTime, TheTotalFollowsItemsAsTheyComeGoAndMove) {
    ScriptedTagReader tags, times;
    Card c(tags, times);
    QString path[5];
    for (int i = 0; i < 5; ++i) {
        path[i] = c.t.makeFile(QStringLiteral("f%1.mp3").arg(i), 1000 * (i + 1));
        times.times[path[i]] = 60000 << i;  // each sum of them tells which files it holds
    }
    const QString untimed = c.t.makeFile(QStringLiteral("untimed.mp3"), 10);
    const QString gone = c.t.path(QStringLiteral("gone.mp3"));
    auto& items = c.p().mediaItems;
    for (int i : {0, 1, 0, 2}) c.speech(QStringLiteral("T%1").arg(items.size()), path[i]);

    struct Step {
        const char* change;
        std::function<void()> apply;
    };
    const auto at = [&](size_t k) -> CardRecord& { return items[items.size() - k]; };  // k-th from the end
    const Step steps[] = {
        {"an item in the middle removed", [&] { at(3).kind = CardValue(records::kEmpty); }},
        {"the item removed back", [&] { at(3).kind = CardValue(records::kSpeech); }},
        {"an item names another file", [&] { at(1).value = CardValue(path[3]); }},
        {"the last item of a file names another", [&] { at(3).value = CardValue(path[4]); }},
        {"a file no item named any more named again", [&] { at(2).value = CardValue(path[1]); }},
        {"items taken out before others", [&] { items.erase(items.end() - 4, items.end() - 2); }},
        {"items put in before others", [&] {
             CardRecord r = at(1);
             r.value = CardValue(path[2]);
             items.insert(items.end() - 2, {r, r});
         }},
        {"an item without a time and one without a file", [&] {
             at(1).value = CardValue(untimed);
             at(2).value = CardValue(gone);
         }},
        {"items at the end dropped", [&] { items.resize(items.size() - 2); }},
        {"items at the end added", [&] {
             c.item(records::kMusic, QStringLiteral("M"), QStringLiteral("L"), path[0]);
             c.item(records::kMusic, QStringLiteral("N"), QStringLiteral("L"), path[4]);
         }},
        {"every item removed", [&] { for (size_t i = 1; i < items.size(); ++i) items[i].kind = CardValue(records::kEmpty); }},
        {"every item back", [&] { for (size_t i = 1; i < items.size(); ++i) items[i].kind = CardValue(records::kSpeech); }},
    };
    c.core->mp3->refreshCardTotals();
    c.settle();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        c.core->mp3->refreshCardTotals();
        c.settle();
        ScriptedTagReader freshTags, freshTimes;
        freshTimes.times = times.times;
        Card fresh(freshTags, freshTimes);
        fresh.p().mediaItems = items;
        fresh.core->mp3->refreshCardTotals();
        fresh.settle();
        EXPECT_EQ(c.cardTime(), fresh.cardTime());
        EXPECT_EQ(c.f().sbStatusBar.caption(), fresh.f().sbStatusBar.caption());
    }
}

// ---- Read once: at the assignment, the import or Open, never at a selection ----

TEST(PlayTime, SelectionsReadNoTags) {
    ScriptedTagReader tags, times;
    Card c(tags, times);
    SpeechControls& s = c.f().speech;
    MusicControls& m = c.f().music;
    const QString hello = c.t.makeFile(QStringLiteral("hello.mp3"), 100);
    const QString bye = c.t.makeFile(QStringLiteral("bye.mp3"), 100);
    const QString one = c.t.makeFile(QStringLiteral("music/one.mp3"), 100);
    const QString two = c.t.makeFile(QStringLiteral("music/two.mp3"), 100);
    times.times = {{hello, 5000}, {bye, 65000}, {one, 185000}, {two, 3725000}};

    // Assigned through "Browse...": each file's time is read once.
    for (const char* title : {"Hello", "Bye"}) {
        s.txtNewSpTitle.setText(QString::fromLatin1(title));
        s.buttAddSpTitle.click();
    }
    Project& p = c.p();
    const auto assignSpeech = [&](int title, const QString& path) {
        p.lstSpTitles.setListIndex(title);
        c.t.dialogs.files.push_back(path);
        s.buttAddSpFile.click();
        c.settle();
    };
    assignSpeech(0, hello);
    EXPECT_EQ(c.speechTime(), "0:05");
    assignSpeech(1, bye);
    EXPECT_EQ(c.speechTime(), "1:05");
    m.txtNewMuList.setText(QStringLiteral("Rock"));
    m.buttAddMuList.click();
    ListBox& tracks = p.lstMuTrack(p.curMuList);
    for (const auto& [name, path] : {std::pair{"One", one}, std::pair{"Two", two}}) {
        m.txtNewMuTrack.setText(QString::fromLatin1(name));
        m.buttAddMuTrack.click();
        tracks.setListIndex(tracks.indexOf(QString::fromLatin1(name)));
        c.t.dialogs.files.push_back(path);
        m.buttAddMuFile.click();
    }
    c.settle();
    EXPECT_EQ(m.lblMuPlayTime.caption(), "1:02:05");
    EXPECT_EQ(c.cardTime(), "1:06:20");
    EXPECT_EQ(times.calls.playingTime, 4);
    EXPECT_EQ(tags.calls.playingTime, 0);  // never on the main thread
    ASSERT_TRUE(c.t.dialogs.messages.empty());

    // Selections show the times known; the Speech page reads nothing, the Music page only the
    // tags it shows.
    tags.calls = {};
    times.calls = {};
    for (int round = 0; round < 3; ++round) {
        p.lstSpTitles.setListIndex(0);
        EXPECT_EQ(c.speechTime(), "0:05");
        p.lstSpTitles.setListIndex(1);
        EXPECT_EQ(c.speechTime(), "1:05");
    }
    c.settle();
    EXPECT_EQ(tags.calls.all() + times.calls.all(), 0);
    for (int round = 0; round < 3; ++round) {
        tracks.setListIndex(0);
        EXPECT_EQ(m.lblMuPlayTime.caption(), "3:05");
        tracks.setListIndex(1);
        EXPECT_EQ(m.lblMuPlayTime.caption(), "1:02:05");
    }
    c.settle();
    EXPECT_EQ(tags.calls.playingTime + times.calls.playingTime, 0);
    EXPECT_EQ(tags.calls.read, 6);
    EXPECT_EQ(tags.calls.probe + tags.calls.readAndProbe, 0);
    // A track without a file shows none.
    m.txtNewMuTrack.setText(QStringLiteral("Three"));
    m.buttAddMuTrack.click();
    tracks.setListIndex(tracks.indexOf(QStringLiteral("Three")));
    EXPECT_EQ(m.lblMuPlayTime.caption(), "");

    // Open in a program just started reads each file once, then selections read none.
    const QString card = c.t.path(QStringLiteral("card.crd3"));
    ASSERT_TRUE(c.core->cardFile->savePath(card).ok);
    ScriptedTagReader fresh, freshTimes;
    freshTimes.times = times.times;
    Card later(fresh, freshTimes);
    ASSERT_TRUE(later.core->cardFile->openPath(card).ok);
    later.settle();
    EXPECT_EQ(freshTimes.calls.playingTime, 4);
    EXPECT_EQ(later.cardTime(), "1:06:20");
    freshTimes.calls = {};
    later.p().lstLangs.setListIndex(0);
    later.p().lstSpTitles.setListIndex(1);
    EXPECT_EQ(later.speechTime(), "1:05");
    later.p().lstMuList.setListIndex(0);
    later.p().lstMuTrack(later.p().curMuList).setListIndex(0);
    EXPECT_EQ(later.f().music.lblMuPlayTime.caption(), "3:05");
    later.settle();
    EXPECT_EQ(freshTimes.calls.playingTime, 0);
}

TEST(PlayTime, TheFolderImportLeavesTheTimesToTheBackground) {
    ScriptedTagReader tags, times;
    Card c(tags, times);
    const QString folder = c.t.path(QStringLiteral("album"));
    for (int i = 1; i <= 3; ++i) {
        const QString path = folder + QStringLiteral("/%1.mp3").arg(i);
        writeFile(path, silentMp3());
        times.times[path] = i * 60000;
    }
    c.core->folderImport->importFolder(folder);
    ASSERT_EQ(c.p().lstMuTrack(c.p().curMuList).count(), 3);
    // One opening per file for its tags and the MPEG check, and no time read in it.
    EXPECT_EQ(tags.calls.readAndProbe, 3);
    EXPECT_EQ(tags.calls.playingTime, 0);
    c.settle();
    EXPECT_EQ(times.calls.playingTime, 3);
    EXPECT_EQ(c.cardTime(), "6:00");
    EXPECT_EQ(c.f().music.lblMuPlayTime.caption(), "3:00");  // the last track is shown
}

// ---- A file changed on disk ----

TEST(PlayTime, AFileChangedOnDiskIsReadAgain) {
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "no watcher");
        TagLibReader tagLib{cp1252::decode};
        TagLibReader timeReader{cp1252::decode};
        Card c(tagLib, timeReader, watched);
        const QString path = c.t.path(QStringLiteral("speech/hello.mp3"));
        const QString other = c.t.path(QStringLiteral("speech/other.mp3"));
        writeFile(path, fileBytes(fixture("lame-vbr.mp3")));
        c.speech(QStringLiteral("Hello"), path);
        c.selectTitle(QStringLiteral("Hello"));
        c.settle();
        ASSERT_EQ(c.speechTime(), "0:04");

        struct Step {
            const char* change;
            std::function<void()> apply;
            const char* shown;
            const char* total;
        };
        const Step steps[] = {
            {"replaced by another file", [&] {
                 writeFile(other, fileBytes(fixture("ffmpeg-cbr.mp3")));
                 ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
             }, "0:03", "0:03"},
            {"written over in place", [&] { writeFile(path, fileBytes(fixture("ffmpeg-noheader.mp3"))); }, "0:02", "0:02"},
            {"deleted", [&] { ASSERT_TRUE(QFile::remove(path)); }, "", "1 track of unknown length"},
            {"written again", [&] { writeFile(path, fileBytes(fixture("lame-cbr.mp3"))); }, "0:03", "0:03"},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.change);
            step.apply();
            c.core->mp3->refreshCardTotals();  // as the next action does
            c.settle();
            EXPECT_EQ(c.speechTime(), QString::fromLatin1(step.shown));
            EXPECT_EQ(c.cardTime(), QString::fromLatin1(step.total));
        }
    }
}

// ---- Never waited for ----

TEST(PlayTime, OpenShowsTheTotalsWhileTheTimesAreStillRead) {
    // A project of five speech files and two music tracks, one file missing.
    ScriptedTagReader tags, times;
    Card c(tags, times);
    QStringList paths;
    for (int i = 1; i <= 6; ++i) paths << c.t.makeFile(QStringLiteral("p/%1.mp3").arg(i), 100000 * i);
    const QString gone = c.t.path(QStringLiteral("p/gone.mp3"));
    for (int i = 0; i < 5; ++i) {
        c.speech(QStringLiteral("T%1").arg(i), paths[i]);
        times.times[paths[i]] = 60000;
    }
    addMusicList(c.p(), QStringLiteral("Rock"), {QStringLiteral("R1"), QStringLiteral("R2")});
    c.item(records::kMusic, QStringLiteral("R1"), QStringLiteral("Rock"), paths[5]);
    c.item(records::kMusic, QStringLiteral("R2"), QStringLiteral("Rock"), gone);
    times.times[paths[5]] = 3600000;
    const QString card = c.t.path(QStringLiteral("card.crd3"));
    ASSERT_TRUE(c.core->cardFile->savePath(card).ok);

    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "no watcher");
        ScriptedTagReader fresh;
        GatedTimes held;
        held.times = times.times;
        Card later(fresh, held, watched);
        const OpenAtEnd openAtEnd{held.gate};
        ASSERT_TRUE(later.core->cardFile->openPath(card).ok);
        held.gate.untilWaiting();
        // Open has returned with the totals counted, no time read yet.
        EXPECT_EQ(held.calls.playingTime, 0);
        EXPECT_EQ(later.p().totalBytes.toText(), "2100000");
        EXPECT_EQ(later.p().trackCount.toText(), "7");
        EXPECT_TRUE(later.p().missingFile);
        EXPECT_EQ(later.f().sbStatusBar.caption(), Mp3Info::statusLine(2100000, 7, later.p().firmwareVersion));
        EXPECT_EQ(later.cardTime(), "1 track of unknown length (still reading 6 files)");
        // A selection meanwhile shows the file's size but no time, and waits for none either.
        later.p().lstLangs.setListIndex(0);
        later.p().lstSpTitles.setListIndex(2);
        EXPECT_EQ(later.f().speech.lblSpFilesize.caption(), "0.3 MB");
        EXPECT_EQ(later.speechTime(), "");
        EXPECT_EQ(held.calls.playingTime, 0);

        held.gate.open();
        later.settle();
        EXPECT_EQ(held.calls.playingTime, 6);
        EXPECT_EQ(later.speechTime(), "1:00");
        EXPECT_EQ(later.cardTime(), "1:05:00 + 1 track of unknown length");

        // A file changed afterwards: the others' sum stands while it is read again.
        held.gate.close();
        held.times[paths[2]] = 120000;
        writeFile(paths[2] + QStringLiteral(".new"), QByteArray(300000, 'x'));
        ASSERT_EQ(::rename(QFile::encodeName(paths[2] + QStringLiteral(".new")).constData(),
                           QFile::encodeName(paths[2]).constData()), 0);
        later.core->mp3->refreshCardTotals();
        held.gate.untilWaiting();
        EXPECT_EQ(later.speechTime(), "");
        EXPECT_EQ(later.cardTime(), "1:04:00 + 1 track of unknown length (still reading 1 file)");
        held.gate.open();
        later.settle();
        EXPECT_EQ(later.speechTime(), "2:00");
        EXPECT_EQ(later.cardTime(), "1:06:00 + 1 track of unknown length");
    }
}

TEST(PlayTime, AFileReplacedWhileItsTimeIsReadEndsWithTheNewFilesTime) {
    for (const bool watched : {true, false}) {
        for (const bool heldAfterReading : {false, true}) {
            SCOPED_TRACE(std::string(watched ? "watched, " : "no watcher, ") +
                         (heldAfterReading ? "replaced after it was read" : "replaced before it was opened"));
            TagLibReader tagLib{cp1252::decode};
            GatedTagLib held(heldAfterReading);
            Card c(tagLib, held, watched);
            const OpenAtEnd openAtEnd{held.gate};
            const QString path = c.t.path(QStringLiteral("speech/hello.mp3"));
            const QString other = c.t.path(QStringLiteral("speech/other.mp3"));
            writeFile(path, fileBytes(fixture("lame-vbr.mp3")));  // 0:04
            c.speech(QStringLiteral("Hello"), path);
            c.selectTitle(QStringLiteral("Hello"));
            held.gate.untilWaiting();
            writeFile(other, fileBytes(fixture("ffmpeg-cbr.mp3")));  // 0:03
            ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
            held.gate.open();
            c.settle();
            // A reading of another file than the count found is not taken: it is read again.
            if (!heldAfterReading) {
                EXPECT_EQ(c.speechTime(), "0:03");
            }
            c.core->mp3->refreshCardTotals();  // the next action
            c.settle();
            EXPECT_EQ(c.speechTime(), "0:03");
            EXPECT_EQ(c.cardTime(), "0:03");
        }
    }
}

}  // namespace
