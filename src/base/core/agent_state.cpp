#include "core/agent_state.h"

namespace harlune {

NeedsChange record_needs_you(SharedRecord& record, const NeedsYou& needs) {
    NeedsChange change;
    change.previous = {record.inbox, record.sign_in_codes, record.approvals, record.tasks_done};
    change.tasks_baseline = record.needs_seen ? record.tasks_done : needs.tasks_done;
    change.current = needs;
    record.needs_seen = true;
    record.inbox = needs.inbox;
    record.sign_in_codes = needs.sign_in_codes;
    record.approvals = needs.approvals;
    record.tasks_done = needs.tasks_done;
    change.muted = record.muted;
    return change;
}

AppliedEvent apply_agent_event(Guarded<SharedRecord>& shared, const AgentEvent& event) {
    if (event.name == QLatin1String("ready")) {
        shared.with([](SharedRecord& record) { record.agent_down = false; });
    } else if (event.name == QLatin1String("agent_down")) {
        shared.with([](SharedRecord& record) { record.agent_down = true; });
    } else if (event.name == QLatin1String("status")) {
        auto status = read_status(event.data, event.repeated_in_data);
        if (!status) {
            return {std::nullopt, true};
        }
        shared.with([&status](SharedRecord& record) { record.status = std::move(status); });
    } else if (event.name == QLatin1String("needs_you")) {
        if (const auto needs = read_needs_you(event.data, event.repeated_in_data)) {
            return {shared.with([&needs](SharedRecord& record) {
                        return record_needs_you(record, *needs);
                    }),
                    false};
        }
    }
    return {};
}

} // namespace harlune
