#include "sidecar/agent_link.h"

#include "errors/errors.h"
#include "platform/child_process.h"

#include <QFileInfo>

namespace harlune {

namespace {

void stop_link(AppState& state) {
    std::shared_ptr<Sidecar> sidecar =
        state.link.with([](std::shared_ptr<Sidecar>& link) { return std::move(link); });
    if (sidecar) {
        sidecar->stop();
    }
}

std::optional<QString> start_link(AppState& state, const LinkConfig& config) {
    stop_link(state);
    Launch launch =
        agent_launch(config.host_dir, config.server_url, QProcessEnvironment::systemEnvironment());
    if (!QFileInfo(launch.program).isFile()) {
        return error_text(ErrorKind::Install,
                          QStringLiteral("the agent is missing from this installation (%1)")
                              .arg(QFileInfo(launch.program).absoluteFilePath()));
    }
    if (const auto helper = platform::agent_launch_helper();
        helper && !QFileInfo(*helper).isFile()) {
        return error_text(
            ErrorKind::Install,
            QStringLiteral("the agent's keeper is missing from this installation (%1)")
                .arg(*helper));
    }
    // Neither the agent nor anything the host starts later may inherit it.
    qunsetenv(kAllowHttpVariable);
    auto sidecar = Sidecar::start(std::move(launch), config.handler);
    state.shared->with([](SharedRecord& record) { record.agent_down = false; });
    state.link.with([&sidecar](std::shared_ptr<Sidecar>& link) { link = std::move(sidecar); });
    return std::nullopt;
}

} // namespace

std::optional<QString> start_agent(AppState& state, const LinkConfig& config) {
    return state.link_changes.take([&] { return start_link(state, config); });
}

void stop_agent(AppState& state) {
    state.link_changes.take([&] { stop_link(state); });
}

std::optional<QString>
restart_agent_after(AppState& state, const LinkConfig& config,
                    const std::function<std::optional<QString>()>& while_stopped) {
    return state.link_changes.take([&]() -> std::optional<QString> {
        stop_link(state);
        if (auto failure = while_stopped()) {
            return failure;
        }
        return start_link(state, config);
    });
}

Outcome request_agent(AppState& state, const QString& cmd, const nlohmann::json& args,
                      std::chrono::seconds wait) {
    const std::shared_ptr<Sidecar> sidecar =
        state.link.with([](const std::shared_ptr<Sidecar>& link) { return link; });
    if (!sidecar) {
        return Outcome::failed(
            error_text(ErrorKind::Starting, QStringLiteral("the agent is starting")));
    }
    return sidecar->request(cmd, args, wait);
}

} // namespace harlune
