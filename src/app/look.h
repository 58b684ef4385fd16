#pragma once

#include "platform/color_scheme.h"

#include <QByteArray>
#include <QColor>
#include <QString>

namespace harlune {

// The web engine's switch by which every page sees `scheme` as the preferred colour scheme
// (Blink's preferredColorScheme: 0 dark, 1 light).
QByteArray color_scheme_switch(platform::ColorScheme scheme);

// Adds the switch to the engine's own; only before the engine starts, that is before the first
// web profile or view exists.
void prefer_color_scheme(platform::ColorScheme scheme);

// The page's paper colour in `scheme`: what a view shows before its page paints.
QColor paper_color(platform::ColorScheme scheme);

// The host event "color-scheme" for the page: {"dark":true} or {"dark":false}.
QString color_scheme_payload(platform::ColorScheme scheme);

} // namespace harlune
