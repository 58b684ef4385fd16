#include "platform/color_scheme.h"

namespace harlune::platform {

// Without a settings portal the toolkit's palette is the desktop's word; its changes are not
// followed here.
ColorScheme desktop_color_scheme() {
    return palette_color_scheme();
}

std::unique_ptr<ColorSchemeWatch> ColorSchemeWatch::start() {
    return std::make_unique<ColorSchemeWatch>();
}

} // namespace harlune::platform
