#include "commands/arguments.h"

namespace harlune {

const nlohmann::json* Arguments::find(const char* key) const {
    if (!object_.is_object()) {
        return nullptr;
    }
    const auto found = object_.find(key);
    return found == object_.end() ? nullptr : &*found;
}

ArgumentError Arguments::missing(const char* key) const {
    return {QStringLiteral("invalid args `%1` for command `%2`: command %2 missing required key %1")
                .arg(QLatin1String(key), command_)};
}

ArgumentError Arguments::wrong_type(const char* key, const nlohmann::json& value,
                                    const char* expected) const {
    return {
        QStringLiteral("invalid args `%1` for command `%2`: invalid type: %3, expected %4")
            .arg(QLatin1String(key), command_, unexpected_value(value), QLatin1String(expected))};
}

std::variant<bool, ArgumentError> Arguments::required_bool(const char* key) const {
    const nlohmann::json* value = find(key);
    if (value == nullptr) {
        return missing(key);
    }
    if (!value->is_boolean()) {
        return wrong_type(key, *value, "a boolean");
    }
    return value->get<bool>();
}

std::variant<QString, ArgumentError> Arguments::required_text(const char* key) const {
    const nlohmann::json* value = find(key);
    if (value == nullptr) {
        return missing(key);
    }
    if (!value->is_string()) {
        return wrong_type(key, *value, "a string");
    }
    return QString::fromStdString(value->get<std::string>());
}

nlohmann::json Arguments::any_or_empty_object(const char* key) const {
    const nlohmann::json* value = find(key);
    if (value == nullptr || value->is_null()) {
        return nlohmann::json::object();
    }
    return *value;
}

QString unexpected_value(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return QStringLiteral("null");
    case nlohmann::json::value_t::boolean:
        return QStringLiteral("boolean `%1`").arg(value.get<bool>() ? "true" : "false");
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return QStringLiteral("integer `%1`").arg(QString::fromStdString(value.dump()));
    case nlohmann::json::value_t::number_float:
        return QStringLiteral("floating point `%1`").arg(QString::fromStdString(value.dump()));
    case nlohmann::json::value_t::string:
        return QStringLiteral("string %1").arg(QString::fromStdString(value.dump()));
    case nlohmann::json::value_t::array:
        return QStringLiteral("sequence");
    default:
        return QStringLiteral("map");
    }
}

} // namespace harlune
