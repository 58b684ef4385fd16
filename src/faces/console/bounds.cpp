#include "console/bounds.h"

#include "json/value_names.h"

#include <QRectF>

#include <algorithm>
#include <array>
#include <cmath>

namespace harlune {

namespace {

constexpr std::array<const char*, 4> kFields = {"x", "y", "width", "height"};
constexpr double kLimit = 100000;

std::variant<double, QString> read_number(const nlohmann::json& value) {
    if (!value.is_number()) {
        return QStringLiteral("invalid type: %1, expected f64").arg(unexpected_value(value));
    }
    return value.get<double>();
}

// Fills the four fields in order from `at`; the first failure's message.
template <typename At>
std::variant<Bounds, QString> read_fields(At at) {
    std::array<double, 4> numbers{};
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        const auto number = read_number(at(i));
        if (const auto* failure = std::get_if<QString>(&number)) {
            return *failure;
        }
        numbers[i] = std::get<double>(number);
    }
    return Bounds{numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::variant<Bounds, QString> read_object(const nlohmann::json& object,
                                          const std::vector<std::string>& repeated) {
    for (const char* field : kFields) {
        if (std::find(repeated.begin(), repeated.end(), field) != repeated.end()) {
            return QStringLiteral("duplicate field `%1`").arg(QLatin1String(field));
        }
        if (!object.contains(field)) {
            return QStringLiteral("missing field `%1`").arg(QLatin1String(field));
        }
    }
    return read_fields(
        [&object](std::size_t i) -> const nlohmann::json& { return object.at(kFields[i]); });
}

std::variant<Bounds, QString> read_array(const nlohmann::json& array) {
    if (array.size() != kFields.size()) {
        return QStringLiteral("invalid length %1, expected struct Bounds with 4 elements")
            .arg(array.size());
    }
    return read_fields([&array](std::size_t i) -> const nlohmann::json& { return array.at(i); });
}

bool place_value_ok(double value) {
    return std::isfinite(value) && value >= 0 && value < kLimit;
}

} // namespace

std::variant<Bounds, QString> read_bounds(const nlohmann::json& value,
                                          const std::vector<std::string>& repeated) {
    if (value.is_object()) {
        return read_object(value, repeated);
    }
    if (value.is_array()) {
        return read_array(value);
    }
    return QStringLiteral("invalid type: %1, expected struct Bounds").arg(unexpected_value(value));
}

bool bounds_ok(const Bounds& bounds) {
    return place_value_ok(bounds.x) && place_value_ok(bounds.y) && place_value_ok(bounds.width) &&
           place_value_ok(bounds.height) && bounds.width >= 1 && bounds.height >= 1;
}

QRect bounds_rect(const Bounds& bounds) {
    return QRectF(bounds.x, bounds.y, bounds.width, bounds.height).toRect();
}

} // namespace harlune
