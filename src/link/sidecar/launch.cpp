#include "sidecar/launch.h"

#include "platform/child_process.h"

namespace harlune {

Launch agent_launch(const QString& host_dir, const QString& server_url,
                    const QProcessEnvironment& host_environment) {
    Launch launch;
    launch.program = host_dir + QStringLiteral("/agent/") + platform::agent_executable_name();
    launch.arguments = {QStringLiteral("bridge")};
    launch.environment = host_environment;
    launch.environment.insert(QStringLiteral("HARLUNE_DESKTOP"), QStringLiteral("1"));
    launch.environment.insert(QStringLiteral("HARLUNE_ENROL_URL"), server_url);
    launch.environment.remove(QLatin1String(kAllowHttpVariable));
    return launch;
}

} // namespace harlune
