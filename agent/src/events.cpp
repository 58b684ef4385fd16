#include "events.h"

namespace harlune::agent {

void EventPublisher::ready() {
    sink_.event("ready", nullptr);
}

void EventPublisher::status(const nlohmann::json& status) {
    if (last_status_ == status) {
        return;
    }
    last_status_ = status;
    sink_.event("status", status);
}

void EventPublisher::needs_you(const nlohmann::json& counts) {
    if (last_counts_ == counts) {
        return;
    }
    last_counts_ = counts;
    sink_.event("needs_you", counts);
}

} // namespace harlune::agent
