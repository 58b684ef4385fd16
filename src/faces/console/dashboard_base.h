#pragma once

#include "core/app_state.h"
#include "core/records.h"

#include <QString>

#include <optional>

namespace harlune {

// The console's base address: the agent's dashboard address when its status names one, else the
// service's built-in address with its final "/api" made "/console".
QString dashboard_base_of(const std::optional<Status>& status, const QString& server_url);

// The same, from the status kept in the shared state.
QString dashboard_base(Guarded<SharedRecord>& shared, const QString& server_url);

} // namespace harlune
