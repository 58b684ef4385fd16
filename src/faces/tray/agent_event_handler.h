#pragma once

#include "core/app_state.h"
#include "core/event_queue.h"
#include "core/guarded.h"
#include "sidecar/sidecar.h"

#include <memory>

namespace harlune {

// The handler bound to the host: applies each event to the state, shows the notice of a
// "needs_you" rise unless muted, and queues for the UI thread the notice for the page, the event
// for the page and a tray refresh. It never waits for the UI thread, except for room in the
// queue when the agent sends faster than the UI takes.
AgentEventHandler agent_event_handler(std::shared_ptr<Guarded<SharedRecord>> shared,
                                      std::shared_ptr<EventQueue> queue);

} // namespace harlune
