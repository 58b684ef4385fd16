#pragma once

#include "check/manifest.h"
#include "check/update_config.h"
#include "core/outcome.h"

#include <QSet>
#include <QString>

#include <mutex>
#include <stop_token>

namespace harlune {

// A check's end for its caller: the answer or the failure text; or nothing to answer, once an
// update is installed (the program is to restart) or when the check was stopped (the program is
// quitting).
struct UpdateRun {
    enum class End { Answered, Installed, Stopped };
    Outcome outcome;
    End end = End::Answered;
};

// The program's updater: the page's checks and the loop's, any number at once; installs of the
// folder one at a time.
class Updater {
public:
    explicit Updater(UpdateConfig config);
    Updater(const Updater&) = delete;
    Updater& operator=(const Updater&) = delete;

    const UpdateConfig& config() const { return config_; }

    // One check of the update host; with `install`, a newer version found is downloaded,
    // verified and installed. Every failure is worded and logged through the errors' one way. A
    // release whose package was refused is not offered again in this run, and one that was
    // installed here and undone is not offered again at all: a wrong package is reported once,
    // never installed in a loop.
    UpdateRun run(bool install);

    // The program is quitting: checks running now end at once, their requests and tools cut
    // short before the installed folder is touched, and later ones do not start.
    void stop();

private:
    // Whether the release may be installed: not refused before.
    bool offered_anew(const Release& release);
    void refuse(const Release& release);

    const UpdateConfig config_;
    std::stop_source stop_;
    std::mutex refused_mutex_;
    QSet<QString>
        refused_; // the releases refused in this run, by their version, address, signature
};

} // namespace harlune
