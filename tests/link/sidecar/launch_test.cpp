#include "sidecar/launch.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using harlune::agent_launch;

constexpr char kServer[] = "https://app.harlune.example/api";

#ifdef Q_OS_WIN
constexpr char kAgentFile[] = "harlune-agent.exe";
#else
constexpr char kAgentFile[] = "harlune-agent";
#endif

std::vector<std::string> texts(const QStringList& entries) {
    std::vector<std::string> out;
    for (const QString& entry : entries) {
        out.push_back(entry.toStdString());
    }
    return out;
}

TEST(AgentLaunch, RunsTheAgentBesideTheHostAsABridge) {
    const char* const host_dirs[] = {"/opt/harlune", "/home/zo\u00eb/My Apps/Harlune"};
    for (const char* host_dir : host_dirs) {
        SCOPED_TRACE(host_dir);
        const auto launch = agent_launch(QString::fromUtf8(host_dir), QString::fromUtf8(kServer),
                                         QProcessEnvironment());
        EXPECT_EQ(launch.program.toStdString(),
                  std::string(host_dir) + "/agent/" + std::string(kAgentFile));
        EXPECT_EQ(texts(launch.arguments), std::vector<std::string>{"bridge"});
    }
}

TEST(AgentLaunch, InheritsTheHostEnvironmentWithItsOwnVariables) {
    const std::string desktop = "HARLUNE_DESKTOP=1";
    const std::string enrol = std::string("HARLUNE_ENROL_URL=") + kServer;
    struct Case {
        const char* name;
        QStringList host; // NAME=value
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"empty host environment", {}, {desktop, enrol}},
        {"inherited variables kept",
         {"PATH=/usr/bin:/bin", "LANG=fr_FR.UTF-8", "HARLUNE_AGENT_HOME=/srv/agent", "EMPTY="},
         {"EMPTY=", "HARLUNE_AGENT_HOME=/srv/agent", desktop, enrol, "LANG=fr_FR.UTF-8",
          "PATH=/usr/bin:/bin"}},
        {"same names replaced",
         {"HARLUNE_DESKTOP=0", "HARLUNE_ENROL_URL=http://elsewhere.example/api", "PATH=/bin"},
         {desktop, enrol, "PATH=/bin"}},
        {"plain http permission dropped",
         {"HARLUNE_DESKTOP_ALLOW_HTTP=1", "HOME=/home/ann"},
         {desktop, enrol, "HOME=/home/ann"}},
        {"empty plain http permission dropped", {"HARLUNE_DESKTOP_ALLOW_HTTP="}, {desktop, enrol}},
        {"similar names kept",
         {"HARLUNE_DESKTOP_ALLOW_HTTPS=1", "HARLUNE_DESKTOP_ALLOW=1"},
         {"HARLUNE_DESKTOP_ALLOW=1", "HARLUNE_DESKTOP_ALLOW_HTTPS=1", desktop, enrol}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment host;
        for (const QString& entry : c.host) {
            const qsizetype equals = entry.indexOf(QLatin1Char('='));
            host.insert(entry.left(equals), entry.mid(equals + 1));
        }
        const auto launch =
            agent_launch(QStringLiteral("/opt/harlune"), QString::fromUtf8(kServer), host);
        std::vector<std::string> actual = texts(launch.environment.toStringList());
        std::vector<std::string> expected = c.expected;
        std::sort(actual.begin(), actual.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(actual, expected);
    }
}

} // namespace
