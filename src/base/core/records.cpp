#include "core/records.h"

namespace harlune {

namespace {

using json = nlohmann::json;

// A kept value of the wrong type: the record is not read.
struct Unreadable {};

const json* member(const json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

bool read_bool(const json& object, const char* key) {
    const json* value = member(object, key);
    if (value == nullptr) {
        return false;
    }
    if (!value->is_boolean()) {
        throw Unreadable{};
    }
    return value->get<bool>();
}

// A count: a non-negative integer; null, a negative or a fractional number is not one.
std::uint64_t read_count(const json& object, const char* key) {
    const json* value = member(object, key);
    if (value == nullptr) {
        return 0;
    }
    if (value->is_number_unsigned()) {
        return value->get<std::uint64_t>();
    }
    if (value->is_number_integer() && value->get<std::int64_t>() == 0) {
        return 0; // "-0"
    }
    throw Unreadable{};
}

std::optional<QString> read_optional_text(const json& object, const char* key) {
    const json* value = member(object, key);
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        throw Unreadable{};
    }
    return QString::fromStdString(value->get<std::string>());
}

std::optional<Capture> read_capture(const json& object) {
    const json* value = member(object, "capture");
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    if (!value->is_object()) {
        throw Unreadable{};
    }
    const json* state = member(*value, "state");
    if (state == nullptr || !state->is_string()) {
        throw Unreadable{};
    }
    Capture capture;
    capture.state = QString::fromStdString(state->get<std::string>());
    capture.until = read_optional_text(*value, "until");
    capture.queued = read_count(*value, "queued");
    return capture;
}

} // namespace

std::optional<Status> read_status(const json& data, const RepeatedKeys& repeated) {
    if (!data.is_object() ||
        repeated.in("", {"enrolled", "running", "connected", "dashboard_url", "capture"}) ||
        repeated.in("/capture", {"state", "until", "queued"})) {
        return std::nullopt;
    }
    try {
        Status status;
        status.enrolled = read_bool(data, "enrolled");
        status.running = read_bool(data, "running");
        status.connected = read_bool(data, "connected");
        status.dashboard_url = read_optional_text(data, "dashboard_url");
        status.capture = read_capture(data);
        return status;
    } catch (const Unreadable&) {
        return std::nullopt;
    }
}

std::optional<NeedsYou> read_needs_you(const json& data, const RepeatedKeys& repeated) {
    if (!data.is_object() ||
        repeated.in("", {"inbox", "sign_in_codes", "approvals", "tasks_done"})) {
        return std::nullopt;
    }
    try {
        NeedsYou needs;
        needs.inbox = read_count(data, "inbox");
        needs.sign_in_codes = read_count(data, "sign_in_codes");
        needs.approvals = read_count(data, "approvals");
        needs.tasks_done = read_count(data, "tasks_done");
        return needs;
    } catch (const Unreadable&) {
        return std::nullopt;
    }
}

} // namespace harlune
