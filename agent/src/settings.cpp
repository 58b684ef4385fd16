#include "settings.h"

#include <cmath>

namespace harlune::agent {

namespace {

constexpr double kLongestSync = 24 * 60 * 60;
constexpr double kShortestTimeout = 0.1;
constexpr double kLongestTimeout = 10 * 60;

void read_setting(const char* name, double least, double most, std::chrono::milliseconds& value,
                  std::vector<std::string>& notes) {
    const QString text = qEnvironmentVariable(name);
    if (text.isEmpty()) {
        return;
    }
    if (const auto read = seconds_setting(text, least, most)) {
        value = *read;
        return;
    }
    notes.push_back(std::string(name) + " is not a number of seconds from " +
                    QString::number(least).toStdString() + " to " +
                    QString::number(most).toStdString() + "; the default stays");
}

} // namespace

AgentSettings AgentSettings::from_environment(std::vector<std::string>& notes) {
    AgentSettings settings;
    read_setting("HARLUNE_AGENT_SYNC_SECONDS", 0, kLongestSync, settings.sync_every, notes);
    read_setting("HARLUNE_AGENT_TIMEOUT_SECONDS", kShortestTimeout, kLongestTimeout,
                 settings.exchange_timeout, notes);
    return settings;
}

std::optional<std::chrono::milliseconds> seconds_setting(const QString& text, double least,
                                                         double most) {
    bool number = false;
    const double seconds = text.trimmed().toDouble(&number);
    if (!number || !std::isfinite(seconds) || seconds < least || seconds > most) {
        return std::nullopt;
    }
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

} // namespace harlune::agent
