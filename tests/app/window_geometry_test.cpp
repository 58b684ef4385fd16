#include "app/window_geometry.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>

namespace harlune {

inline void PrintTo(const WindowState& state, std::ostream* os) {
    *os << "{x " << state.x << ", y " << state.y << ", width " << state.width << ", height "
        << state.height << (state.maximized ? ", maximized}" : "}");
}

} // namespace harlune

namespace {

using harlune::window_state_to_store;
using harlune::window_state_valid;
using harlune::WindowSnapshot;
using harlune::WindowState;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

WindowSnapshot shown(double x, double y, double width, double height) {
    return {true, false, false, x, y, width, height};
}

WindowSnapshot maximised(double x, double y, double width, double height) {
    return {true, false, true, x, y, width, height};
}

TEST(WindowStateToStore, DecidesWhatTheFileGets) {
    const WindowState stored{50, 40, 1000, 700, false};
    struct Case {
        const char* name;
        WindowSnapshot window;
        std::optional<WindowState> stored;
        std::optional<WindowState> expected;
    };
    const Case cases[] = {
        {"hidden", {false, false, false, 10, 20, 1200, 800}, std::nullopt, std::nullopt},
        {"hidden and maximised", {false, false, true, 0, 0, 1920, 1080}, stored, std::nullopt},
        {"minimised", {true, true, false, 10, 20, 1200, 800}, std::nullopt, std::nullopt},
        {"minimised from maximised", {true, true, true, 0, 0, 1920, 1080}, stored, std::nullopt},
        {"normal in range", shown(10, 20, 1200, 800), std::nullopt,
         WindowState{10, 20, 1200, 800, false}},
        {"normal replaces what was stored", shown(-300.5, 0, 400, 300), stored,
         WindowState{-300.5, 0, 400, 300, false}},
        {"normal too narrow", shown(10, 20, 399.9, 800), stored, std::nullopt},
        {"normal too low", shown(10, 20, 1200, 299), stored, std::nullopt},
        {"normal too far right", shown(20000, 20, 1200, 800), stored, std::nullopt},
        {"normal too far up", shown(10, -10000.5, 1200, 800), std::nullopt, std::nullopt},
        {"normal with a NaN", shown(kNaN, 20, 1200, 800), std::nullopt, std::nullopt},
        {"maximised keeps the stored normal geometry", maximised(0, 0, 1920, 1080), stored,
         WindowState{50, 40, 1000, 700, true}},
        {"maximised keeps a stored geometry out of range", maximised(0, 0, 1920, 1080),
         WindowState{50, 40, 100, 100, false}, WindowState{50, 40, 100, 100, true}},
        {"maximised without a stored geometry uses its own", maximised(-8, -8, 1936, 1056),
         std::nullopt, WindowState{-8, -8, 1936, 1056, true}},
        {"maximised without a stored geometry, out of range", maximised(-32000, -32000, 25000, 160),
         std::nullopt, WindowState{-32000, -32000, 25000, 160, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(window_state_to_store(c.window, c.stored), c.expected);
    }
}

TEST(WindowStateValid, Boundaries) {
    struct Case {
        const char* name;
        double WindowState::*field;
        double value;
        bool valid;
    };
    const Case cases[] = {
        {"width 400", &WindowState::width, 400, true},
        {"width 399.9", &WindowState::width, 399.9, false},
        {"width 19999.99", &WindowState::width, 19999.99, true},
        {"width 20000", &WindowState::width, 20000, false},
        {"height 300", &WindowState::height, 300, true},
        {"height 299.9", &WindowState::height, 299.9, false},
        {"height 19999.99", &WindowState::height, 19999.99, true},
        {"height 20000", &WindowState::height, 20000, false},
        {"x -10000", &WindowState::x, -10000, true},
        {"x -10000.1", &WindowState::x, -10000.1, false},
        {"x 19999.99", &WindowState::x, 19999.99, true},
        {"x 20000", &WindowState::x, 20000, false},
        {"y -10000", &WindowState::y, -10000, true},
        {"y -10000.1", &WindowState::y, -10000.1, false},
        {"y 19999.99", &WindowState::y, 19999.99, true},
        {"y 20000", &WindowState::y, 20000, false},
        {"width NaN", &WindowState::width, kNaN, false},
        {"height infinite", &WindowState::height, kInf, false},
        {"x NaN", &WindowState::x, kNaN, false},
        {"x minus infinity", &WindowState::x, -kInf, false},
        {"y infinite", &WindowState::y, kInf, false},
        {"y NaN", &WindowState::y, kNaN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowState state{100, 80, 1200, 800, false};
        state.*c.field = c.value;
        EXPECT_EQ(window_state_valid(state), c.valid);
        // Maximised or not makes no difference to the range.
        state.maximized = true;
        EXPECT_EQ(window_state_valid(state), c.valid);
    }
}

} // namespace
