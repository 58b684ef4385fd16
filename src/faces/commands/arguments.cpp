#include "commands/arguments.h"

#include "json/value_names.h"

#include <string>
#include <vector>

namespace harlune {

std::variant<const nlohmann::json*, ArgumentError>
Arguments::find(const char* key, bool decoder_reads_own_repeats) const {
    const std::string place = std::string("/") + key;
    for (const RepeatedKeys::Entry& entry : repeated_.entries()) {
        const bool repeated_itself = entry.key == key && repeated_.object_is(entry, "");
        const bool inside = repeated_.object_within(entry, place) &&
                            !(decoder_reads_own_repeats && repeated_.object_is(entry, place));
        if (repeated_itself || inside) {
            return invalid(
                key, QStringLiteral("duplicate field `%1`").arg(QString::fromStdString(entry.key)));
        }
    }
    if (!object_.is_object()) {
        return static_cast<const nlohmann::json*>(nullptr);
    }
    const auto found = object_.find(key);
    return found == object_.end() ? nullptr : &*found;
}

ArgumentError Arguments::missing(const char* key) const {
    return {QStringLiteral("invalid args `%1` for command `%2`: command %2 missing required key %1")
                .arg(QLatin1String(key), command_)};
}

ArgumentError Arguments::invalid(const char* key, const QString& message) const {
    return {QStringLiteral("invalid args `%1` for command `%2`: %3")
                .arg(QLatin1String(key), command_, message)};
}

ArgumentError Arguments::wrong_type(const char* key, const nlohmann::json& value,
                                    const char* expected) const {
    return invalid(key, QStringLiteral("invalid type: %1, expected %2")
                            .arg(unexpected_value(value), QLatin1String(expected)));
}

std::variant<const nlohmann::json*, ArgumentError>
Arguments::required(const char* key, bool decoder_reads_own_repeats) const {
    auto found = find(key, decoder_reads_own_repeats);
    if (const auto* const* value = std::get_if<const nlohmann::json*>(&found);
        value != nullptr && *value == nullptr) {
        return missing(key);
    }
    return found;
}

std::variant<bool, ArgumentError> Arguments::required_bool(const char* key) const {
    const auto found = required(key);
    if (const auto* error = std::get_if<ArgumentError>(&found)) {
        return *error;
    }
    const nlohmann::json* value = std::get<const nlohmann::json*>(found);
    if (!value->is_boolean()) {
        return wrong_type(key, *value, "a boolean");
    }
    return value->get<bool>();
}

std::variant<QString, ArgumentError> Arguments::required_text(const char* key) const {
    const auto found = required(key);
    if (const auto* error = std::get_if<ArgumentError>(&found)) {
        return *error;
    }
    const nlohmann::json* value = std::get<const nlohmann::json*>(found);
    if (!value->is_string()) {
        return wrong_type(key, *value, "a string");
    }
    return QString::fromStdString(value->get<std::string>());
}

std::variant<std::optional<QString>, ArgumentError>
Arguments::optional_text(const char* key) const {
    const auto found = find(key);
    if (const auto* error = std::get_if<ArgumentError>(&found)) {
        return *error;
    }
    const nlohmann::json* value = std::get<const nlohmann::json*>(found);
    if (value == nullptr || value->is_null()) {
        return std::optional<QString>();
    }
    if (!value->is_string()) {
        return wrong_type(key, *value, "a string");
    }
    return std::optional<QString>(QString::fromStdString(value->get<std::string>()));
}

std::variant<Bounds, ArgumentError> Arguments::required_bounds(const char* key) const {
    const auto found = required(key, /*decoder_reads_own_repeats=*/true);
    if (const auto* error = std::get_if<ArgumentError>(&found)) {
        return *error;
    }
    const nlohmann::json* value = std::get<const nlohmann::json*>(found);
    const std::string place = std::string("/") + key;
    std::vector<std::string> repeated_fields;
    for (const RepeatedKeys::Entry& entry : repeated_.entries()) {
        if (repeated_.object_is(entry, place)) {
            repeated_fields.push_back(entry.key);
        }
    }
    const auto bounds = read_bounds(*value, repeated_fields);
    if (const auto* message = std::get_if<QString>(&bounds)) {
        return invalid(key, *message);
    }
    return std::get<Bounds>(bounds);
}

std::variant<nlohmann::json, ArgumentError> Arguments::any_or_empty_object(const char* key) const {
    const auto found = find(key);
    if (const auto* error = std::get_if<ArgumentError>(&found)) {
        return *error;
    }
    const nlohmann::json* value = std::get<const nlohmann::json*>(found);
    if (value == nullptr || value->is_null()) {
        return nlohmann::json::object();
    }
    return *value;
}

} // namespace harlune
