// How much memory a process holds, read from /proc: what the memory bounds of the tests are
// measured with. Header-only so that tests of the lowest layer can use it without the rest of
// the test support.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace harlune::test {

// The /proc folder of `pid`, or of this process when `pid` is 0.
inline std::string proc_folder(long long pid) {
    return pid == 0 ? std::string("/proc/self") : "/proc/" + std::to_string(pid);
}

// A field of /proc/PID/status in KiB: "VmRSS" (held now) or "VmHWM" (held at the peak).
inline long status_kib(const std::string& field, long long pid = 0) {
    std::ifstream status(proc_folder(pid) + "/status");
    if (!status) {
        ADD_FAILURE() << "no status for process " << pid << ": is it gone?";
        return 0;
    }
    const std::string prefix = field + ':';
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(prefix)) {
            return std::stol(line.substr(prefix.size()));
        }
    }
    ADD_FAILURE() << "no " << field << " in the status of process " << pid;
    return 0;
}

inline long resident_kib(long long pid = 0) {
    return status_kib("VmRSS", pid);
}

// The most held since the start or the last reset_peak().
inline long peak_kib(long long pid = 0) {
    return status_kib("VmHWM", pid);
}

// The peak starts again from what the process holds now.
inline void reset_peak(long long pid = 0) {
    std::ofstream clear(proc_folder(pid) + "/clear_refs");
    clear << "5";
    if (!clear) {
        ADD_FAILURE() << "cannot reset the peak of process " << pid;
    }
}

} // namespace harlune::test
