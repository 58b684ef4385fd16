#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>

namespace harlune {

// One request to the agent: compact JSON with the keys id, cmd and args in that order, ended by
// a single line feed.
QByteArray request_line(std::uint64_t id, const QString& cmd, const nlohmann::json& args);

} // namespace harlune
