#pragma once

#include "agent.h"
#include "outcome.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace harlune::agent {

// The checks that need nothing but this computer: the agent home and the room left on its disk,
// the server address, the connection, recording, the screen observer and the upload queue. Each is
// {status, title, detail, fix}, the status "ok", "warn", "fail" or "info", and fix null when there
// is nothing to do.
nlohmann::json local_checks(const Agent& agent);

// The check of one exchange with the server, which took `elapsed_ms`.
nlohmann::json reach_check(const Outcome& outcome, std::int64_t elapsed_ms);

// {status, checks}: "fail" when a check failed, else "warn" when one warns, else "ok".
nlohmann::json doctor_report(nlohmann::json checks);

} // namespace harlune::agent
