#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace harlune {

// How a JSON value is named in a decoding error: `string "x"`, `integer `5``, `null` …
QString unexpected_value(const nlohmann::json& value);

} // namespace harlune
