// Desktop notices as a desktop receives them: the real program on a private session bus with a
// notification server that records what arrives, and an agent that reports counts.

#include "support/host_install.h"
#include "support/host_process.h"
#include "support/private_bus.h"
#include "support/wait.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

QList<QJsonObject> recorded(const QString& log) {
    QList<QJsonObject> entries;
    QFile file(log);
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.isEmpty()) {
                entries << QJsonDocument::fromJson(line).object();
            }
        }
    }
    return entries;
}

class Notices : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        bus_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        ASSERT_TRUE(bus.start_service(QStringLiteral(HARLUNE_NOTIFICATION_RECORDER), log()));

        // A copy of the program with the counting agent beside it.
        const HostInstall install(sandbox.path(QStringLiteral("install")));
        ASSERT_TRUE(install.ok());
        ASSERT_TRUE(install.add_agent(QStringLiteral(HARLUNE_FAKE_AGENT)));
        program = install.program();
        bus_env.insert(QStringLiteral("HARLUNE_FAKE_AGENT_MODE"), QStringLiteral("needs_script"));
        bus_env.insert(QStringLiteral("HARLUNE_FAKE_AGENT_DONE"), done_file());
    }

    QString log() const { return sandbox.path(QStringLiteral("notifications.jsonl")); }
    QString done_file() const { return sandbox.path(QStringLiteral("agent.done")); }

    HostSandbox sandbox;
    PrivateBus bus{sandbox};
    QProcessEnvironment bus_env;
    QString program;
};

TEST_F(Notices, ARiseIsAnnouncedOnceAndTheSameCountsAreNot) {
    HostProcess host(sandbox);
    host.use_program(program, bus_env);
    host.start({QStringLiteral("--minimized")});

    // The agent sends: inbox 1 (a rise), inbox 1 again (nothing), a sign-in code (a rise).
    EXPECT_TRUE(
        wait_until("two notices on the desktop", [&] { return recorded(log()).size() >= 2; }));
    const QList<QJsonObject> notices = recorded(log());
    ASSERT_EQ(notices.size(), 2) << host.standard_error().toStdString();
    EXPECT_EQ(notices[0][QStringLiteral("app")].toString(), QStringLiteral("Harlune"));
    EXPECT_EQ(notices[0][QStringLiteral("summary")].toString(),
              QStringLiteral("Harlune needs you"));
    EXPECT_EQ(notices[0][QStringLiteral("body")].toString(),
              QStringLiteral("1 thing needs you. Open the dashboard to see what is waiting."));
    EXPECT_EQ(notices[1][QStringLiteral("summary")].toString(),
              QStringLiteral("A sign-in code is needed"));
    EXPECT_EQ(notices[1][QStringLiteral("body")].toString(),
              QStringLiteral("An AI employee is waiting for a sign-in code. Have your phone in "
                             "hand, then open Sign-in codes."));

    host.terminate();
    EXPECT_EQ(host.wait_for_exit(), 0);
}

TEST_F(Notices, MutedNoticesReachNoDesktop) {
    sandbox.write_settings(R"({"notifications": false})");
    HostProcess host(sandbox);
    host.use_program(program, bus_env);
    host.start({QStringLiteral("--minimized")});
    ASSERT_TRUE(wait_for_file(done_file())) << "the agent never sent its counts";
    // The agent's line after its counts reaches the host's log once the host has handled every
    // count: a notice, had one been due, has been sent by then.
    ASSERT_TRUE(wait_until("the host to log the agent's line after its counts", [&] {
        return host.standard_error().contains("INFO agent: needs_you series sent\n");
    })) << host.standard_error().toStdString();
    EXPECT_TRUE(recorded(log()).isEmpty());
    host.terminate();
    EXPECT_EQ(host.wait_for_exit(), 0);
}

} // namespace
