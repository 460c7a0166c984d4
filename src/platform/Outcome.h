#pragma once
// What became of an operation that can fail: success, or failure with the reason, for a
// person. The core returns outcomes; the window or the command line decides how to show them.
// A Result is an Outcome that carries a value when it succeeds.
#include <QString>
#include <QtGlobal>
#include <optional>
#include <utility>

// An outcome nobody looks at is a failure swallowed: discarding one needs a visible (void).
struct [[nodiscard]] Outcome {
    bool ok = true;
    QString why;  // what went wrong when !ok
    static Outcome success() { return {}; }
    static Outcome failure(QString why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

template <class T>
struct [[nodiscard]] Result : Outcome {
    std::optional<T> value;  // set exactly when ok

    Result(T v) : value(std::move(v)) {}
    // A failure (Outcome::failure): a Result without a value.
    Result(Outcome failed) : Outcome(std::move(failed)) { Q_ASSERT(!ok); }

    const T& operator*() const& { return *value; }
    T& operator*() & { return *value; }
    T&& operator*() && { return std::move(*value); }
    const T* operator->() const { return &*value; }
    T* operator->() { return &*value; }
};
