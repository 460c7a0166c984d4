#pragma once
// One of several cards written at once, on a thread of its own: the card judged and opened,
// erased, every file copied, the volume synced and every file read back, as a single card is
// written. A worker touches no control and no dialog, and no part of the program but its own
// file system: it tells its state to the board, which the main thread reads.
#include "cardcreate/CardChecks.h"

#include <QElapsedTimer>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CardSourceShare;
class FileSystem;

// One file a card receives: its source, its name on the card and the stage of its copy.
struct CardFileCopy {
    QString source, name;
    int stage = 0;
};

// What a card receives, in the order written: the MP3 files, the fixed files, its card file.
struct CardWorkPlan {
    std::vector<CardFileCopy> files;
    bool settingsOnly = false;  // nothing is erased but the settings; no MP3 file is copied
    bool chime = false;         // the internal chime is written
    bool verify = true;         // each file read back from the medium
    int recheckMs = 500;        // how often the card is judged again between MP3 files
};

// A worker's state as the main thread reads it.
struct CardWorkState {
    int stage = 0;      // of the work in progress, or of the failure
    int filesDone = 0;  // files copied of the plan
    bool finished = false;
    bool created = false;
    int error = 0;  // the failure's error number
    QString description;
};

// The states of every worker of one run, under one lock; the main thread waits for a card to end.
class CardWorkBoard {
public:
    explicit CardWorkBoard(size_t cards) : states_(cards) {}
    void update(size_t card, const std::function<void(CardWorkState&)>& change);
    // Waits until more than ended cards finished (or for at most ms milliseconds); returns
    // the states and sets ended to the count of cards finished.
    std::vector<CardWorkState> wait(uint64_t& ended, int ms);
    std::vector<CardWorkState> states();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<CardWorkState> states_;
    uint64_t ends_ = 0;  // updates that finished a card
};

class CardWorker {
public:
    CardWorker(std::unique_ptr<FileSystem> fs, QString folder, std::vector<CardChecks::KeptFolder> kept,
               const CardWorkPlan& plan, CardWorkBoard& board, size_t card);
    // The sources read once for every card, this worker being number worker of them.
    void shareSources(CardSourceShare& share, size_t worker) {
        share_ = &share;
        shareWorker_ = worker;
    }
    ~CardWorker();
    // The whole card; on the worker's thread. Never throws.
    void run();

private:
    void write(CardRoot& root, CardVolume& judged);
    void setStage(int stage);
    void recheck(const CardRoot& root, const CardVolume& judged);
    void checkStillThere(const CardRoot& root, const CardVolume& judged);
    std::unique_ptr<FileSystem> fs_;
    QString folder_;
    std::vector<CardChecks::KeptFolder> kept_;
    QStringList keepOff_;
    const CardWorkPlan& plan_;
    CardWorkBoard& board_;
    size_t card_;
    CardSourceShare* share_ = nullptr;
    size_t shareWorker_ = 0;
    int stage_ = 0;
    QElapsedTimer sinceCheck_;  // since the card was last judged while it is written
};
