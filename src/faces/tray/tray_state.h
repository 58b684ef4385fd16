#pragma once

#include "core/records.h"
#include "lang/language.h"

#include <QString>

#include <optional>

namespace harlune {

// The one sentence of the tray's tooltip and first menu line: where the agent stands.
QString tray_text(const std::optional<Status>& status, bool agent_down, Lang lang);

} // namespace harlune
