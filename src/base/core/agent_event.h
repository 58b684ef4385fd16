#pragma once

#include "json/strict_json.h"

#include <QString>

#include <nlohmann/json.hpp>

namespace harlune {

// An event pushed by the agent: its name and data (null when it had none), with the keys the
// data repeated, for the readers that must refuse them.
struct AgentEvent {
    QString name;
    nlohmann::json data;
    RepeatedKeys repeated_in_data;
};

} // namespace harlune
