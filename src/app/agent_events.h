#pragma once

#include "app/app_state.h"
#include "app/guarded.h"
#include "protocol/agent_line.h"
#include "protocol/records.h"
#include "sidecar/sidecar.h"

#include <memory>
#include <optional>

namespace harlune {

class HostEvents;

// The counts a "needs_you" event replaced, for deciding whether something started to wait.
struct NeedsChange {
    NeedsYou previous;                // inbox, sign_in_codes and approvals as they were
    std::uint64_t tasks_baseline = 0; // the first event after start never counts as a rise
    NeedsYou current;
    bool muted = false;
};

// Keeps the counts of a readable "needs_you" event.
NeedsChange record_needs_you(SharedRecord& record, const NeedsYou& needs);

// Applies one agent event to the shared record: "ready" and "agent_down" set whether the agent
// is down, a readable "status" replaces the kept status, readable "needs_you" counts replace the
// kept counts. Unreadable data and other events change nothing. The counts' change when a
// "needs_you" event was read.
std::optional<NeedsChange> apply_agent_event(Guarded<SharedRecord>& shared,
                                             const AgentEvent& event);

// Where the events go once applied. The host clears it before it goes away, since a
// supervisor may still read a last line after the link was stopped.
using EventSink = Guarded<HostEvents*>;

// The handler bound to the host: applies each event, shows the notice of a "needs_you" rise
// unless muted and tells the page about it, hands the event on for the page, and asks for a tray
// refresh, never waiting for the UI thread.
AgentEventHandler agent_event_handler(std::shared_ptr<Guarded<SharedRecord>> shared,
                                      std::shared_ptr<EventSink> sink);

} // namespace harlune
