#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace harlune {

// How the agent is started: fixed when a link starts.
struct Launch {
    QString program;
    QStringList arguments;
    QProcessEnvironment environment;
};

// The variable that would let the agent speak plain http; the agent must never inherit it.
inline constexpr char kAllowHttpVariable[] = "HARLUNE_DESKTOP_ALLOW_HTTP";

// The agent beside the host (the folder "agent" in host_dir), started with "bridge", with the
// host's environment plus HARLUNE_DESKTOP=1 and HARLUNE_ENROL_URL=server_url, and without
// HARLUNE_DESKTOP_ALLOW_HTTP.
Launch agent_launch(const QString& host_dir, const QString& server_url,
                    const QProcessEnvironment& host_environment);

} // namespace harlune
