#include "json/value_names.h"

namespace harlune {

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
