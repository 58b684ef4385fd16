#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace harlune {

// The outcome of a request, to the agent or to the host: a JSON value, or a failure text; or
// nothing at all, when the request ended the process (an installed update's restart).
struct Outcome {
    bool ok = false;
    nlohmann::json value;
    QString failure;
    bool answered = true;

    static Outcome success(nlohmann::json value) { return {true, std::move(value), {}}; }
    static Outcome failed(QString text) { return {false, nullptr, std::move(text)}; }
    static Outcome unanswered() { return {true, nullptr, {}, false}; }
};

} // namespace harlune
