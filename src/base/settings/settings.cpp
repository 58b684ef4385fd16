#include "settings/settings.h"

#include <cmath>

namespace harlune {

namespace {

bool within(double value, double lowest, double upper_excluded) {
    return std::isfinite(value) && value >= lowest && value < upper_excluded;
}

} // namespace

bool window_state_valid(const WindowState& state) {
    return within(state.width, 400, 20000) && within(state.height, 300, 20000) &&
           within(state.x, -10000, 20000) && within(state.y, -10000, 20000);
}

} // namespace harlune
