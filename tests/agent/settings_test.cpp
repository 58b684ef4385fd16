// The agent's times, as the environment sets them.

#include "settings.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using harlune::agent::AgentSettings;
using harlune::agent::seconds_setting;
using std::chrono::milliseconds;

TEST(AgentSettings, SecondsAreReadWithinTheirRange) {
    struct Case {
        const char* text;
        std::optional<milliseconds> value;
    };
    const Case cases[] = {
        {"5", milliseconds(5000)}, {" 2 ", milliseconds(2000)}, {"0.25", milliseconds(250)},
        {"0", milliseconds(0)},    {"60", milliseconds(60000)}, {"60.001", std::nullopt},
        {"-1", std::nullopt},      {"five", std::nullopt},      {"5s", std::nullopt},
        {"inf", std::nullopt},     {"nan", std::nullopt},       {"", std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(seconds_setting(QString::fromUtf8(row.text), 0, 60), row.value);
    }
}

TEST(AgentSettings, TheEnvironmentChangesTheDefaultsOrSaysWhyNot) {
    struct Case {
        const char* sync;
        const char* timeout;
        milliseconds sync_every;
        milliseconds exchange_timeout;
        std::size_t notes;
    };
    const AgentSettings defaults;
    const Case cases[] = {
        {"", "", defaults.sync_every, defaults.exchange_timeout, 0},
        {"0", "1.5", milliseconds(0), milliseconds(1500), 0},
        {"0.2", "0", milliseconds(200), defaults.exchange_timeout, 1},
        {"soon", "never", defaults.sync_every, defaults.exchange_timeout, 2},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.sync) + " / " + row.timeout);
        qputenv("HARLUNE_AGENT_SYNC_SECONDS", row.sync);
        qputenv("HARLUNE_AGENT_TIMEOUT_SECONDS", row.timeout);
        std::vector<std::string> notes;
        const AgentSettings settings = AgentSettings::from_environment(notes);
        EXPECT_EQ(settings.sync_every, row.sync_every);
        EXPECT_EQ(settings.exchange_timeout, row.exchange_timeout);
        EXPECT_EQ(notes.size(), row.notes);
    }
    qunsetenv("HARLUNE_AGENT_SYNC_SECONDS");
    qunsetenv("HARLUNE_AGENT_TIMEOUT_SECONDS");
}

} // namespace
