#include "sidecar/agent_link.h"

#include "errors/errors.h"
#include "platform/child_process.h"

#include <QFileInfo>

namespace harlune {

std::optional<QString> start_agent(AppState& state, const LinkConfig& config) {
    stop_agent(state);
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

void stop_agent(AppState& state) {
    std::shared_ptr<Sidecar> sidecar =
        state.link.with([](std::shared_ptr<Sidecar>& link) { return std::move(link); });
    if (sidecar) {
        sidecar->stop();
    }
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
