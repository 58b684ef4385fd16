#pragma once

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
// "invalid args `key` for command `name`: message".
class Arguments {
public:
    Arguments(QString command, const nlohmann::json& object)
        : command_(std::move(command)), object_(object) {}

    std::variant<bool, ArgumentError> required_bool(const char* key) const;
    std::variant<QString, ArgumentError> required_text(const char* key) const;
    // Any JSON value; absent or null give the empty object.
    nlohmann::json any_or_empty_object(const char* key) const;

private:
    const nlohmann::json* find(const char* key) const;
    ArgumentError missing(const char* key) const;
    ArgumentError wrong_type(const char* key, const nlohmann::json& value,
                             const char* expected) const;

    QString command_;
    const nlohmann::json& object_;
};

// How a JSON value is named in a decoding error: `string "x"`, `integer `5``, `null` …
QString unexpected_value(const nlohmann::json& value);

} // namespace harlune
