#include "platform/color_scheme.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace harlune::platform {

namespace {

constexpr quint32 kPrefersDark = 1;
constexpr quint32 kPrefersLight = 2;
constexpr int kHalfLightness = 128;

} // namespace

std::optional<ColorScheme> portal_color_scheme(quint32 value) {
    switch (value) {
    case kPrefersDark:
        return ColorScheme::Dark;
    case kPrefersLight:
        return ColorScheme::Light;
    default:
        return std::nullopt;
    }
}

ColorScheme palette_color_scheme() {
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    return window.lightness() < kHalfLightness ? ColorScheme::Dark : ColorScheme::Light;
}

} // namespace harlune::platform
