// The pane's rectangle as the page sends it: how it is read, and which rectangles are a place
// for the console.

#include "commands/arguments.h"
#include "console/bounds.h"
#include "json/strict_json.h"
#include "support/qt_printing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using harlune::Bounds;

// Reads the "bounds" argument of console_show from the arguments' JSON text, as the bridge does.
std::variant<Bounds, QString> decode(const char* arguments) {
    const auto noted = harlune::parse_json_noting_repeats(arguments);
    if (!noted) {
        return QStringLiteral("not JSON");
    }
    const harlune::Arguments decoder(QStringLiteral("console_show"), noted->value, noted->repeated);
    const auto bounds = decoder.required_bounds("bounds");
    if (const auto* error = std::get_if<harlune::ArgumentError>(&bounds)) {
        return error->text;
    }
    return std::get<Bounds>(bounds);
}

TEST(BoundsReading, ObjectsAndArraysOfFourNumbers) {
    struct Case {
        const char* arguments;
        Bounds bounds;
    };
    const Case cases[] = {
        {R"({"bounds": {"x": 10, "y": 20, "width": 300, "height": 400}})", {10, 20, 300, 400}},
        {R"({"bounds": {"height": 4, "width": 3, "y": 2, "x": 1}})", {1, 2, 3, 4}},
        {R"({"bounds": {"x": 1.5, "y": -2, "width": 3e2, "height": 4, "z": "ignored"}})",
         {1.5, -2, 300, 4}},
        {R"({"bounds": {"x": 1, "y": 2, "width": 3, "height": 4, "z": 1, "z": 2}})", {1, 2, 3, 4}},
        {R"({"bounds": [1, 2, 3, 4]})", {1, 2, 3, 4}},
        {R"({"bounds": [0.25, 18446744073709551615, -1, 4]})",
         {0.25, 18446744073709551615.0, -1, 4}},
    };
    for (const Case& c : cases) {
        const auto read = decode(c.arguments);
        ASSERT_TRUE(std::holds_alternative<Bounds>(read))
            << c.arguments << ": " << std::get<QString>(read).toStdString();
        EXPECT_EQ(std::get<Bounds>(read), c.bounds) << c.arguments;
    }
}

TEST(BoundsReading, RefusalsNameTheArgumentAndTheFault) {
    const QString prefix = QStringLiteral("invalid args `bounds` for command `console_show`: ");
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {R"({})", "command console_show missing required key bounds"},
        {R"({"bounds": {"x": 1, "y": 2, "width": 3}})", "missing field `height`"},
        {R"({"bounds": {"x": 1, "x": 5, "y": 2, "width": 3, "height": 4}})", "duplicate field `x`"},
        {R"({"bounds": {"x": 1, "y": 2, "width": 3, "height": 4, "height": 4}})",
         "duplicate field `height`"},
        {R"({"bounds": {"x": "1", "y": 2, "width": 3, "height": 4}})",
         "invalid type: string \"1\", expected f64"},
        {R"({"bounds": {"x": null, "y": 2, "width": 3, "height": 4}})",
         "invalid type: null, expected f64"},
        {R"({"bounds": [1, 2, 3]})", "invalid length 3, expected struct Bounds with 4 elements"},
        {R"({"bounds": [1, 2, 3, 4, 5]})",
         "invalid length 5, expected struct Bounds with 4 elements"},
        {R"({"bounds": [1, 2, true, 4]})", "invalid type: boolean `true`, expected f64"},
        {R"({"bounds": "1,2,3,4"})", "invalid type: string \"1,2,3,4\", expected struct Bounds"},
        {R"({"bounds": null})", "invalid type: null, expected struct Bounds"},
        {R"({"bounds": [1, 2, 3, 4], "bounds": [1, 2, 3, 4]})", "duplicate field `bounds`"},
        {R"({"bounds": [{"a": 1, "a": 2}, 2, 3, 4]})", "duplicate field `a`"},
    };
    for (const Case& c : cases) {
        const auto read = decode(c.arguments);
        ASSERT_TRUE(std::holds_alternative<QString>(read)) << c.arguments;
        EXPECT_EQ(std::get<QString>(read), prefix + QString::fromUtf8(c.message)) << c.arguments;
    }
}

TEST(BoundsOk, FiniteNotNegativeBelowTheLimitAndAtLeastOneUnit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        Bounds bounds;
        bool ok;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, true},           {{-0.0, -0.0, 1, 1}, true},
        {{99999.5, 0, 1, 1}, true},     {{0, 0, 99999.9, 99999.9}, true},
        {{10, 20, 300.5, 400.5}, true}, {{0, 0, 0.5, 10}, false},
        {{0, 0, 10, 0.999}, false},     {{-1, 0, 10, 10}, false},
        {{0, -0.001, 10, 10}, false},   {{0, 100000, 10, 10}, false},
        {{100000, 0, 10, 10}, false},   {{0, 0, 100000, 10}, false},
        {{nan, 0, 10, 10}, false},      {{0, 0, nan, 10}, false},
        {{inf, 0, 10, 10}, false},      {{0, 0, 10, -inf}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(harlune::bounds_ok(c.bounds), c.ok) << c.bounds.x << ", " << c.bounds.y << ", "
                                                      << c.bounds.width << ", " << c.bounds.height;
    }
}

TEST(BoundsRect, EdgesRoundedToWholeUnits) {
    EXPECT_EQ(harlune::bounds_rect({10, 20, 300, 400}), QRect(10, 20, 300, 400));
    EXPECT_EQ(harlune::bounds_rect({10.4, 20.6, 300.4, 399.6}), QRect(10, 21, 301, 399));
}

} // namespace
