#include "core/pending_events.h"

namespace harlune {

namespace {

std::size_t size_of(const FaceEvent& event) {
    if (const auto* agent = std::get_if<PageAgentEvent>(&event)) {
        return static_cast<std::size_t>(agent->data.size());
    }
    return 0;
}

} // namespace

bool PendingEvents::merges(const PageAgentEvent& event) const {
    if (event.standing == PageAgentEvent::Standing::No || events_.empty()) {
        return false;
    }
    const auto* last = std::get_if<PageAgentEvent>(&events_.back());
    return last != nullptr && last->standing != PageAgentEvent::Standing::No &&
           last->name == event.name;
}

void PendingEvents::add_agent_event(PageAgentEvent event) {
    if (!merges(event)) {
        bytes_ += static_cast<std::size_t>(event.data.size());
        events_.emplace_back(std::move(event));
        return;
    }
    auto& last = std::get<PageAgentEvent>(events_.back());
    if (event.standing == PageAgentEvent::Standing::Unreadable &&
        last.standing == PageAgentEvent::Standing::Readable) {
        return;
    }
    bytes_ -= static_cast<std::size_t>(last.data.size());
    bytes_ += static_cast<std::size_t>(event.data.size());
    last = std::move(event);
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
