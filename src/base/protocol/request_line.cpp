#include "protocol/request_line.h"

namespace harlune {

namespace {

std::string compact(const nlohmann::json& value) {
    // Texts that came in as JSON are valid UTF-8; replacing is only a guard so that encoding
    // can never throw.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

std::string request_line(std::uint64_t id, const QString& cmd, const nlohmann::json& args) {
    std::string line = "{\"id\":";
    line += std::to_string(id);
    line += ",\"cmd\":";
    line += compact(cmd.toStdString());
    line += ",\"args\":";
    line += compact(args);
    line += "}\n";
    return line;
}

} // namespace harlune
