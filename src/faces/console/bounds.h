#pragma once

#include "json/strict_json.h"

#include <QRect>
#include <QString>

#include <nlohmann/json.hpp>

#include <variant>
#include <vector>

namespace harlune {

// The console pane's rectangle in the main window's logical units.
struct Bounds {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

// Reads a rectangle from an object with the keys x, y, width and height (other keys ignored)
// or from an array of exactly these four numbers. `repeated` are the keys the reader found
// repeated in that object; a repeated field is refused. The decoder's message when it fails.
std::variant<Bounds, QString> read_bounds(const nlohmann::json& value,
                                          const std::vector<std::string>& repeated = {});

// Whether the rectangle is a place for the console: every value finite, not negative and below
// 100000, and at least one unit wide and high.
bool bounds_ok(const Bounds& bounds);

// The rectangle in whole units, for the widget that shows it: each edge at its nearest unit.
QRect bounds_rect(const Bounds& bounds);

} // namespace harlune
