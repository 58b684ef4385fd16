#pragma once

#include "core/app_state.h"
#include "core/guarded.h"
#include "sidecar/sidecar.h"

#include <memory>

namespace harlune {

class HostEvents;

// Where the events go once applied. The host clears it before it goes away, since a
// supervisor may still read a last line after the link was stopped.
using EventSink = Guarded<HostEvents*>;

// The handler bound to the host: applies each event, shows the notice of a "needs_you" rise
// unless muted and tells the page about it, hands the event on for the page, and asks for a tray
// refresh, never waiting for the UI thread.
AgentEventHandler agent_event_handler(std::shared_ptr<Guarded<SharedRecord>> shared,
                                      std::shared_ptr<EventSink> sink);

} // namespace harlune
