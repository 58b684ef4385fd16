#pragma once

#include "core/guarded.h"
#include "core/records.h"
#include "core/turns.h"
#include "lang/language.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace harlune {

class Sidecar;

// Everything in the host's shared state but the agent link, behind one lock.
struct SharedRecord {
    std::optional<Status> status; // the agent's last readable status
    std::optional<QString> console_base;
    std::uint64_t inbox = 0;
    std::uint64_t sign_in_codes = 0;
    std::uint64_t approvals = 0;
    std::uint64_t tasks_done = 0;
    bool needs_seen = false;
    bool muted = false;
    bool agent_down = false;
    std::optional<Lang> lang;
};

// The host's shared state, owned by the application and handed to whoever needs it. Its two
// locks are never held together: take one, copy what is needed, let go.
struct AppState {
    // The running agent link, absent until the supervisor has started the agent and again
    // after it has been stopped.
    Guarded<std::shared_ptr<Sidecar>> link;
    // Starting, stopping and disconnecting the agent take turns, so that two of them at once
    // never leave two agents running. A turn is not a lock on the state: the locks above are
    // taken inside it as everywhere else.
    Turns link_changes;
    // Threads that outlive a call keep a copy of this handle.
    std::shared_ptr<Guarded<SharedRecord>> shared = std::make_shared<Guarded<SharedRecord>>();
};

} // namespace harlune
