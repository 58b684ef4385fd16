#include "doctor.h"

#include "clock.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <string>
#include <utility>
#include <variant>

namespace harlune::agent {

namespace {

using json = nlohmann::json;

json check(const char* status, const char* title, std::string detail, const char* fix = nullptr) {
    return {{"status", status},
            {"title", title},
            {"detail", std::move(detail)},
            {"fix", fix ? json(fix) : json(nullptr)}};
}

json home_check(const AgentHome& home) {
    constexpr const char* title = "Agent files";
    if (!home.known()) {
        return check("fail", title, "No folder for the agent's files: HOME is not set.",
                     "Set HARLUNE_AGENT_HOME or HOME, then restart Harlune.");
    }
    const QFileInfo folder(home.folder());
    const std::string path = home.folder().toStdString();
    if (!folder.exists()) {
        return check("ok", title, "Created at " + path + " when this computer connects.");
    }
    if (!folder.isDir() || !folder.isWritable()) {
        return check("fail", title, path + " cannot be written.",
                     "Allow your account to write to this folder, then try again.");
    }
    return check("ok", title, "Kept in " + path + ".");
}

json address_check(const Agent& agent) {
    constexpr const char* title = "Server address";
    const auto address = agent.server_address();
    if (const auto* failure = std::get_if<Failure>(&address)) {
        return check("fail", title, failure->message,
                     "Install Harlune again, or tell your administrator.");
    }
    return check("ok", title, std::get<ServerAddress>(address).text());
}

json connection_check(const Agent& agent) {
    constexpr const char* title = "Organization";
    if (!agent.enrolled()) {
        return check("warn", title, "This computer is not connected to an organization yet.",
                     "Connect it from the Harlune window.");
    }
    return check("ok", title, "This computer is connected to its organization.");
}

json recording_check(const Agent& agent) {
    constexpr const char* title = "Recording";
    const Capture& capture = agent.recording().capture();
    switch (capture.state) {
    case CaptureState::Recording:
    case CaptureState::Teach:
        return check("ok", title, "On.");
    case CaptureState::Paused:
    case CaptureState::Snoozed:
        return check("warn", title,
                     capture.until ? "Paused until " + iso_utc(*capture.until) + "."
                                   : std::string("Paused until you turn it on."),
                     "Turn recording on when you are ready.");
    case CaptureState::Off:
        return check("warn", title,
                     capture.reason.empty() ? std::string("Off.") : "Off: " + capture.reason + ".");
    case CaptureState::NotSetUp:
        break;
    }
    return check("warn", title, "Not set up on this computer.");
}

json observer_check(const Agent& agent) {
    constexpr const char* title = "Screen observer";
    if (agent.observes()) {
        return check("ok", title,
                     "Notes the name and title of the window in front while recording is on; "
                     "never keystrokes or what the window shows.");
    }
    return check("info", title,
                 "This agent has no screen observer, so nothing is captured on this computer.");
}

// Below this the queue and the agent's files may soon fail to be written.
constexpr std::int64_t kLowDiskBytes = 200LL * 1024 * 1024;

// The nearest folder that exists on the way to the agent home: its disk is the home's.
QString existing_folder(const QString& path) {
    QDir folder(path);
    while (!folder.exists() && !folder.isRoot()) {
        if (!folder.cdUp()) {
            break;
        }
    }
    return folder.absolutePath();
}

json disk_check(const AgentHome& home) {
    constexpr const char* title = "Disk space";
    if (!home.known()) {
        return check("info", title, "Not known without a folder for the agent's files.");
    }
    const QStorageInfo disk(existing_folder(home.folder()));
    if (!disk.isValid() || !disk.isReady()) {
        return check("warn", title, "The disk of the agent's files cannot be read.",
                     "Check that the disk is connected, then run the check again.");
    }
    const std::int64_t free_bytes = disk.bytesAvailable();
    const std::string free_mb = std::to_string(free_bytes / (1024 * 1024)) + " MB free.";
    if (free_bytes < kLowDiskBytes) {
        return check("warn", title, free_mb, "Free some room on this disk.");
    }
    return check("ok", title, free_mb);
}

json queue_check(const Agent& agent) {
    return check("ok", "Upload queue",
                 std::to_string(agent.activity().queued()) + " events waiting to upload.");
}

} // namespace

json local_checks(const Agent& agent) {
    return json::array({home_check(agent.home()), disk_check(agent.home()), address_check(agent),
                        connection_check(agent), recording_check(agent), observer_check(agent),
                        queue_check(agent)});
}

json reach_check(const Outcome& outcome, std::int64_t elapsed_ms) {
    constexpr const char* title = "Reaching your organization";
    if (outcome.ok()) {
        return check("ok", title, "The server answered in " + std::to_string(elapsed_ms) + " ms.");
    }
    return check("fail", title, outcome.error().text(),
                 "Check this computer's internet connection, then run the check again.");
}

json doctor_report(json checks) {
    std::string overall = "ok";
    for (const json& item : checks) {
        const std::string status = item.value("status", "");
        if (status == "fail") {
            overall = "fail";
        } else if (status == "warn" && overall == "ok") {
            overall = "warn";
        }
    }
    return {{"status", overall}, {"checks", std::move(checks)}};
}

} // namespace harlune::agent
