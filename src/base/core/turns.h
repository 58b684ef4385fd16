#pragma once

#include <condition_variable>
#include <mutex>
#include <utility>

namespace harlune {

// Work that must never overlap takes turns: each caller waits until the work before it has
// finished, then runs alone. The lock only guards whose turn it is; it is never held while the
// work runs, so the work may wait as long as it needs without holding anyone's lock.
class Turns {
public:
    template <typename F>
    decltype(auto) take(F&& work) {
        {
            std::unique_lock lock(mutex_);
            free_.wait(lock, [this] { return !taken_; });
            taken_ = true;
        }
        const Release release{*this};
        return std::forward<F>(work)();
    }

private:
    struct Release {
        Turns& turns;
        ~Release() { turns.release(); }
    };

    void release() {
        {
            std::lock_guard lock(mutex_);
            taken_ = false;
        }
        free_.notify_one();
    }

    std::mutex mutex_;
    std::condition_variable free_;
    bool taken_ = false;
};

} // namespace harlune
