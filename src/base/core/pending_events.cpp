#include "core/pending_events.h"

#include <algorithm>

namespace harlune {

namespace {

std::size_t size_of(const FaceEvent& event) {
    if (const auto* agent = std::get_if<PageAgentEvent>(&event)) {
        return static_cast<std::size_t>(agent->data.size());
    }
    return 0;
}

} // namespace

bool PendingEvents::holds_agent_event(const QString& name) const {
    return std::any_of(events_.begin(), events_.end(), [&name](const FaceEvent& event) {
        const auto* agent = std::get_if<PageAgentEvent>(&event);
        return agent != nullptr && agent->name == name;
    });
}

void PendingEvents::add_agent_event(PageAgentEvent event) {
    const auto earlier = std::find_if(events_.begin(), events_.end(), [&event](const FaceEvent& e) {
        const auto* agent = std::get_if<PageAgentEvent>(&e);
        return agent != nullptr && agent->name == event.name;
    });
    if (earlier != events_.end()) {
        bytes_ -= size_of(*earlier);
        events_.erase(earlier);
    }
    bytes_ += static_cast<std::size_t>(event.data.size());
    events_.emplace_back(std::move(event));
}

void PendingEvents::add_notice(FaceEvent notice) {
    bytes_ += size_of(notice);
    events_.push_back(std::move(notice));
}

PendingEvents::Batch PendingEvents::take() {
    Batch batch{std::move(events_), tray_refresh_};
    events_.clear();
    bytes_ = 0;
    tray_refresh_ = false;
    return batch;
}

} // namespace harlune
