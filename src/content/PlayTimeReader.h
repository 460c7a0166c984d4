#pragma once
// Reads playing times on a thread of its own, so that no action waits for TagLib: files are
// handed in as requests, their readings come back in the order read and are taken by the
// thread that asked. The tag reader given is used on the reading thread only, and nothing of
// it is shared with the caller's own tag reader.
#include "platform/TagReader.h"

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class PlayTimeReader {
public:
    struct Request {
        QString path;
        uint64_t ticket = 0;  // handed back with the reading
    };
    struct Reading {
        QString path;
        uint64_t ticket = 0;
        Mp3Time time;
    };

    // ready, when set, is called on the reading thread when readings begin to wait after
    // the last take (once until the next take): whoever asked can come for them.
    explicit PlayTimeReader(TagReader& tags, std::function<void()> ready = {});
    // Stops after the file being read now; what is still asked for is not read.
    ~PlayTimeReader();
    PlayTimeReader(const PlayTimeReader&) = delete;
    PlayTimeReader& operator=(const PlayTimeReader&) = delete;

    // Files to read after those asked for before; the thread starts with the first.
    void ask(std::vector<Request> requests);
    // Requests no longer wanted: those not yet read are dropped.
    void withdraw(const std::vector<uint64_t>& tickets);
    // The readings done since the last take, without waiting.
    std::vector<Reading> take();
    // Waits until every request asked for is read (or withdrawn), then takes the readings.
    std::vector<Reading> takeAll();
    // Whether requests are still to be read, or readings to be taken.
    bool busy() const;

private:
    void run();

    TagReader& tags_;
    const std::function<void()> ready_;
    mutable std::mutex mutex_;
    std::condition_variable asked_;  // requests came, or the end
    std::condition_variable done_;   // the last request was read
    std::deque<Request> requests_;
    std::vector<Reading> readings_;
    bool reading_ = false;  // a request is being read now
    bool told_ = false;     // ready was called since the last take
    bool stop_ = false;
    std::thread thread_;
};
