// A request to an update host that accepts the connection and never answers: a stop asked for
// from another thread ends it at once, with its own words, long before any of its limits.

#include "check/fetch.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QUrl>

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The network stack and its TLS backend are the application's.
class Fetch : public ::testing::Test {
protected:
    int argc = 1;
    char name[16] = "fetch_test";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

TEST_F(Fetch, AStopEndsARequestThatIsNeverAnswered) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QUrl url(QStringLiteral("https://localhost:%1/releases/desktop/linux-x86_64.json")
                       .arg(silent.serverPort()));
    std::stop_source quitting;
    // Limits far beyond any test's patience: only the stop can end it.
    const harlune::FetchLimits limits{1 << 20, 1h, 2h};
    auto fetched = std::async(std::launch::async, [&] {
        return harlune::fetch(url, limits, {}, nullptr, quitting.get_token());
    });
    // The connection is in: the request is under way and nothing will ever answer it.
    ASSERT_TRUE(silent.waitForNewConnection(patience_ms()));
    quitting.request_stop();
    ASSERT_EQ(fetched.wait_for(patience(30s)), std::future_status::ready);
    const harlune::Fetched result = fetched.get();
    EXPECT_EQ(result.failure, QStringLiteral("the request was stopped: Harlune is quitting"));
    EXPECT_EQ(result.status, 0);
}

TEST_F(Fetch, AStopAskedForBeforeStartsNoRequest) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    std::stop_source quitting;
    quitting.request_stop();
    const harlune::Fetched result =
        harlune::fetch(QUrl(QStringLiteral("https://localhost:%1/").arg(silent.serverPort())),
                       {1 << 20, 1h, 2h}, {}, nullptr, quitting.get_token());
    EXPECT_EQ(result.failure, QStringLiteral("the request was stopped: Harlune is quitting"));
    EXPECT_FALSE(silent.waitForNewConnection(0));
}

} // namespace
