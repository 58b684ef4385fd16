#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace harlune {

// The outcome of a request, to the agent or to the host: a JSON value, or a failure text.
struct Outcome {
    bool ok = false;
    nlohmann::json value;
    QString failure;

    static Outcome success(nlohmann::json value) { return {true, std::move(value), {}}; }
    static Outcome failed(QString text) { return {false, nullptr, std::move(text)}; }
};

} // namespace harlune
