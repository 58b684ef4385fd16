#pragma once

#include <QtGlobal>

#include <mutex>
#include <utility>

namespace harlune {

// A value behind its own lock. The value is only reached inside with(), so a lock is never
// kept past the few lines that need it. If code fails while holding the lock, the value may be
// half-changed: the guard is marked broken and the next user stops the process instead of
// carrying on with state nobody can trust.
template <typename T>
class Guarded {
public:
    Guarded() = default;
    explicit Guarded(T value) : value_(std::move(value)) {}
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    template <typename F>
    decltype(auto) with(F&& f) {
        std::lock_guard lock(mutex_);
        if (broken_) {
            qFatal("shared state is broken: an earlier holder of its lock failed");
        }
        try {
            return std::forward<F>(f)(value_);
        } catch (...) {
            broken_ = true;
            throw;
        }
    }

private:
    std::mutex mutex_;
    bool broken_ = false;
    T value_{};
};

} // namespace harlune
