#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace harlune::agent {

// Where the agent's pushed events go: standard output in the real program, a list in tests.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void event(std::string_view name, const nlohmann::json& data) = 0;
};

// The host never asks on its own, so the agent pushes what changed; and only what changed, since
// every push redraws the tray and the page.
class EventPublisher {
public:
    explicit EventPublisher(EventSink& sink) : sink_(sink) {}

    void ready();
    void status(const nlohmann::json& status);
    void needs_you(const nlohmann::json& counts);

private:
    EventSink& sink_;
    std::optional<nlohmann::json> last_status_;
    std::optional<nlohmann::json> last_counts_;
};

} // namespace harlune::agent
