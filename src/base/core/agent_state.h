#pragma once

#include "core/agent_event.h"
#include "core/app_state.h"
#include "core/guarded.h"
#include "core/records.h"

#include <cstdint>
#include <optional>

namespace harlune {

// The counts a "needs_you" event replaced, for deciding whether something started to wait.
struct NeedsChange {
    NeedsYou previous;                // inbox, sign_in_codes and approvals as they were
    std::uint64_t tasks_baseline = 0; // the first event after start never counts as a rise
    NeedsYou current;
    bool muted = false;
};

// Keeps the counts of a readable "needs_you" event.
NeedsChange record_needs_you(SharedRecord& record, const NeedsYou& needs);

// What one agent event did to the shared record.
struct AppliedEvent {
    // The counts' change when a "needs_you" event was read.
    std::optional<NeedsChange> needs;
    // A "status" whose data the host could not read: the kept status stays as it was.
    bool unreadable_status = false;
};

// Applies one agent event to the shared record: "ready" and "agent_down" set whether the agent
// is down, a readable "status" replaces the kept status, readable "needs_you" counts replace the
// kept counts. Unreadable data and other events change nothing.
AppliedEvent apply_agent_event(Guarded<SharedRecord>& shared, const AgentEvent& event);

} // namespace harlune
