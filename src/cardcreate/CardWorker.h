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

// The states of every worker of one run, under one lock; the main thread waits for a change.
class CardWorkBoard {
public:
    explicit CardWorkBoard(size_t cards) : states_(cards) {}
    void update(size_t card, const std::function<void(CardWorkState&)>& change);
    // Waits until some state changed since version (or for at most ms milliseconds); returns
    // the states and sets version to theirs.
    std::vector<CardWorkState> wait(uint64_t& version, int ms);
    std::vector<CardWorkState> states();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<CardWorkState> states_;
    uint64_t version_ = 0;
};

class CardWorker {
public:
    CardWorker(std::unique_ptr<FileSystem> fs, QString folder, std::vector<CardChecks::KeptFolder> kept,
               const CardWorkPlan& plan, CardWorkBoard& board, size_t card);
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
    int stage_ = 0;
    QElapsedTimer sinceCheck_;  // since the card was last judged while it is written
};
