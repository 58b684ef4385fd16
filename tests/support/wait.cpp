#include "support/wait.h"

#include <cstdlib>
#include <string>
#include <thread>

namespace {

double time_scale() {
    const char* given = std::getenv("HARLUNE_TEST_TIME_SCALE");
    if (given == nullptr || *given == '\0') {
        return 1.0;
    }
    char* end = nullptr;
    const double scale = std::strtod(given, &end);
    // A scale that cannot be read would silently shorten or remove every wait.
    if (end == given || *end != '\0' || !(scale >= 1.0)) {
        ADD_FAILURE() << "HARLUNE_TEST_TIME_SCALE must be a number of at least 1, not " << given;
        return 1.0;
    }
    return scale;
}

} // namespace

std::chrono::milliseconds patience(std::chrono::milliseconds usual) {
    static const double scale = time_scale();
    return std::chrono::milliseconds(
        static_cast<std::chrono::milliseconds::rep>(static_cast<double>(usual.count()) * scale));
}

int patience_ms(std::chrono::milliseconds usual) {
    return static_cast<int>(patience(usual).count());
}

testing::AssertionResult wait_until(std::string_view what, const std::function<bool()>& ready,
                                    std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const std::chrono::milliseconds limit = patience(timeout);
    const auto deadline = Clock::now() + limit;
    while (!ready()) {
        if (Clock::now() >= deadline) {
            return testing::AssertionFailure()
                   << "waited " << std::chrono::duration<double>(limit).count() << " s in vain for "
                   << what;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return testing::AssertionSuccess();
}
