#include "protocol.h"

#include <set>
#include <vector>

namespace harlune::agent {

namespace {

using json = nlohmann::json;

// Requests are flat; anything nested deeper than this is not one, and is not built in memory.
constexpr int kDeepest = 128;

// The library keeps the last of repeated keys without a word; the callback notices them.
std::optional<json> parse_strict(std::string_view text, std::string& problem) {
    std::vector<std::set<std::string>> open_objects;
    bool repeated = false;
    bool too_deep = false;
    const json::parser_callback_t watch = [&](int depth, json::parse_event_t event, json& parsed) {
        // Past the limit the answer is known: the rest is only read through, not kept.
        if (too_deep) {
            return false;
        }
        switch (event) {
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
            if (depth >= kDeepest) {
                too_deep = true;
                return false;
            }
            if (event == json::parse_event_t::object_start) {
                open_objects.emplace_back();
            }
            break;
        case json::parse_event_t::key:
            if (!open_objects.back().insert(parsed.get<std::string>()).second) {
                repeated = true;
            }
            break;
        case json::parse_event_t::object_end:
            open_objects.pop_back();
            break;
        default:
            break;
        }
        return true;
    };
    json value = json::parse(text.begin(), text.end(), watch, false);
    if (too_deep) {
        problem = "nested too deeply";
        return std::nullopt;
    }
    if (value.is_discarded()) {
        problem = "not one JSON value in UTF-8";
        return std::nullopt;
    }
    if (repeated) {
        problem = "a key is repeated";
        return std::nullopt;
    }
    return value;
}

} // namespace

Incoming read_request(std::string_view line) {
    if (line.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        return Unreadable{};
    }
    std::string problem;
    auto value = parse_strict(line, problem);
    if (!value) {
        return Unreadable{problem};
    }
    if (!value->is_object()) {
        return Unreadable{"not a JSON object"};
    }
    const auto id = value->find("id");
    if (id == value->end() || !id->is_number_unsigned()) {
        return Unreadable{"no id that is a whole number from 0 to 2^64-1"};
    }
    const std::uint64_t number = id->get<std::uint64_t>();
    const auto cmd = value->find("cmd");
    if (cmd == value->end() || !cmd->is_string()) {
        return Rejected{number, "the request names no command"};
    }
    Request request{number, cmd->get<std::string>(), nullptr};
    if (const auto args = value->find("args"); args != value->end()) {
        request.args = std::move(*args);
    }
    return request;
}

std::string compact(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string reply_line(std::uint64_t id, const Outcome& outcome) {
    std::string line = "{\"id\":" + std::to_string(id);
    if (outcome.ok()) {
        line += ",\"ok\":true,\"result\":" + compact(outcome.value());
    } else {
        line += ",\"ok\":false,\"error\":" + compact(outcome.error().text());
    }
    line += '}';
    return line;
}

std::string event_line(std::string_view name, const json& data) {
    return "{\"event\":" + compact(std::string(name)) + ",\"data\":" + compact(data) + '}';
}

} // namespace harlune::agent
