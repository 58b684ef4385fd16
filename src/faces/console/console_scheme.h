#pragma once

#include "platform/color_scheme.h"

#include <QString>
#include <QUrl>
#include <QWebEngineScript>

namespace harlune {

// "dark" or "light": the value of the root's data-scheme on console pages.
QString scheme_word(platform::ColorScheme scheme);

// The script that tells a console page at `base` the app's light or dark: on the console's own
// origin only, it sets the root's data-scheme (as soon as the root exists). Run at the start of
// every page of the pane, and again into the page shown when the desktop's scheme changes, since
// the web engine keeps the scheme it started with.
QString console_scheme_script(const QUrl& base, platform::ColorScheme scheme);

// That script as the pane's page script, by the name under which a change replaces it.
QWebEngineScript console_scheme_page_script(const QUrl& base, platform::ColorScheme scheme);

} // namespace harlune
