#include "content/PlayTimeReader.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

PlayTimeReader::PlayTimeReader(TagReader& tags, std::function<void()> ready) : tags_(tags), ready_(std::move(ready)) {}

PlayTimeReader::~PlayTimeReader() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        requests_.clear();
    }
    asked_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void PlayTimeReader::ask(std::vector<Request> requests) {
    if (requests.empty()) return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (Request& r : requests) requests_.push_back(std::move(r));
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    asked_.notify_one();
}

void PlayTimeReader::withdraw(const std::vector<uint64_t>& tickets) {
    if (tickets.empty()) return;
    const std::unordered_set<uint64_t> gone(tickets.begin(), tickets.end());
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        requests_.erase(std::remove_if(requests_.begin(), requests_.end(),
                                       [&](const Request& r) { return gone.count(r.ticket) > 0; }),
                        requests_.end());
        if (requests_.empty() && !reading_) done_.notify_all();
    }
}

std::vector<PlayTimeReader::Reading> PlayTimeReader::take() {
    const std::lock_guard<std::mutex> lock(mutex_);
    told_ = false;
    return std::exchange(readings_, {});
}

std::vector<PlayTimeReader::Reading> PlayTimeReader::takeAll() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return stop_ || (requests_.empty() && !reading_); });
    told_ = false;
    return std::exchange(readings_, {});
}

bool PlayTimeReader::busy() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return !requests_.empty() || reading_ || !readings_.empty();
}

void PlayTimeReader::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        asked_.wait(lock, [this] { return stop_ || !requests_.empty(); });
        if (stop_) return;
        Request r = std::move(requests_.front());
        requests_.pop_front();
        reading_ = true;
        lock.unlock();
        Mp3Time time = tags_.playingTime(r.path);
        lock.lock();
        reading_ = false;
        readings_.push_back({std::move(r.path), r.ticket, std::move(time)});
        const bool tell = ready_ && !told_;
        told_ = true;
        if (requests_.empty()) done_.notify_all();
        if (tell) {
            // Told without the lock: whoever is told may come for the readings at once.
            lock.unlock();
            ready_();
            lock.lock();
        }
    }
}
