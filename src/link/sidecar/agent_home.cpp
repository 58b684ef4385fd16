#include "sidecar/agent_home.h"

#include "errors/errors.h"
#include "platform/app_folders.h"
#include "sidecar/log_category.h"

#include <QFile>

#include <filesystem>
#include <thread>

namespace harlune {

namespace {

constexpr int kAttempts = 20;
// The agent's record of the connection: without it the computer is not connected.
constexpr char kConnectionFile[] = "agent.json";

std::filesystem::path native_path(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

std::optional<QString> agent_home(const QProcessEnvironment& environment) {
    const QString chosen = environment.value(QStringLiteral("HARLUNE_AGENT_HOME"));
    if (!chosen.isEmpty()) {
        return chosen;
    }
    // An empty user folder would make the home relative to wherever the host happens to run.
    const QString user_folder = environment.value(QLatin1String(platform::user_folder_variable()));
    if (user_folder.isEmpty()) {
        return std::nullopt;
    }
    return user_folder + QStringLiteral("/.harlune-agent");
}

bool connected_here(const std::optional<QString>& home) {
    std::error_code error;
    return home && std::filesystem::exists(native_path(*home) / kConnectionFile, error);
}

std::optional<QString> remove_agent_home(const std::optional<QString>& home,
                                         std::chrono::milliseconds pause) {
    if (!home) {
        return std::nullopt;
    }
    const std::filesystem::path folder = native_path(*home);
    std::error_code last_error;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(folder, error))) {
            return std::nullopt;
        }
        std::filesystem::remove_all(folder, error);
        if (!error || error == std::errc::no_such_file_or_directory) {
            return std::nullopt;
        }
        last_error = error;
        if (attempt < kAttempts) {
            std::this_thread::sleep_for(pause);
        }
    }

    std::error_code error;
    std::filesystem::remove(folder / kConnectionFile, error);
    if (!error || error == std::errc::no_such_file_or_directory) {
        qCWarning(lcSidecar).noquote() << QStringLiteral("%1 not fully removed: %2")
                                              .arg(*home, system_error_display(last_error));
        return std::nullopt;
    }
    return io_error_text(QStringLiteral("could not remove %1").arg(*home), error);
}

std::optional<QString> disconnect_computer(AppState& state, const LinkConfig& config,
                                           const std::function<void()>& after_removal) {
    // No other start may bring an agent back while the home is being removed.
    return restart_agent_after(state, config, [&after_removal]() -> std::optional<QString> {
        if (auto failure =
                remove_agent_home(agent_home(QProcessEnvironment::systemEnvironment()))) {
            return failure;
        }
        if (after_removal) {
            after_removal();
        }
        return std::nullopt;
    });
}

} // namespace harlune
