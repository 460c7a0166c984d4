#pragma once
#include "platform/Outcome.h"
#include <QString>
#include <cstdint>
#include <utility>

// What became of an Open or a Save: why holds what went wrong, for a person, when the file could not
// be opened or written (ok false) and also when it was read only in part.
struct CardFileResult : Outcome {
    bool damaged = false;  // read only in part
    static CardFileResult failure(QString why) { return {Outcome::failure(std::move(why)), false}; }
};

namespace cardfile {
// The largest card file Open reads, and so the largest Save writes.
constexpr int64_t kMaxCardFileBytes = 256LL * 1024 * 1024;
}
