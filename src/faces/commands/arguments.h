#pragma once

#include "console/bounds.h"
#include "json/strict_json.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <variant>

namespace harlune {

// A command's arguments could not be decoded: the text the page receives.
struct ArgumentError {
    QString text;
};

// The decoders of a command's named arguments. Their failures read like the shell's own:
// "invalid args `key` for command `name`: message". `repeated` are the keys the JSON reader
// found repeated; an argument that is, or holds, a repeated key is refused.
class Arguments {
public:
    Arguments(QString command, const nlohmann::json& object, RepeatedKeys repeated = {})
        : command_(std::move(command)), object_(object), repeated_(std::move(repeated)) {}

    std::variant<bool, ArgumentError> required_bool(const char* key) const;
    std::variant<QString, ArgumentError> required_text(const char* key) const;
    // Text, or nothing when the key is absent or null.
    std::variant<std::optional<QString>, ArgumentError> optional_text(const char* key) const;
    std::variant<Bounds, ArgumentError> required_bounds(const char* key) const;
    // Any JSON value; absent or null give the empty object.
    std::variant<nlohmann::json, ArgumentError> any_or_empty_object(const char* key) const;

private:
    // The value, nullptr when absent, or the refusal of a repeated key at or below it. A
    // decoder that reads its own object's repeats (a rectangle ignores repeated keys it does
    // not use) is left those.
    std::variant<const nlohmann::json*, ArgumentError>
    find(const char* key, bool decoder_reads_own_repeats = false) const;
    // The value, or the refusal of a missing key or of a repeated one.
    std::variant<const nlohmann::json*, ArgumentError>
    required(const char* key, bool decoder_reads_own_repeats = false) const;
    ArgumentError missing(const char* key) const;
    ArgumentError invalid(const char* key, const QString& message) const;
    ArgumentError wrong_type(const char* key, const nlohmann::json& value,
                             const char* expected) const;

    QString command_;
    const nlohmann::json& object_;
    RepeatedKeys repeated_;
};

} // namespace harlune
