#pragma once

#include "lang/language.h"

#include <QString>
#include <QUrl>

#include <variant>

namespace harlune {

// The hosts of this computer, on which the console may be served over plain http.
bool loopback_host(const QUrl& address);

// Whether a console page path may be joined to the base: empty (the console's home), or
// beginning with one "/" and free of "..", "\" and ":" anywhere, its query included. Before its
// query the same holds once its escapes are decoded, and ".", "/" and "\" may not be written as
// escapes there.
bool console_path_ok(const QString& path);

// The address of the console page at `path` below `base`, or the text that says why there is
// none: "the dashboard address is not valid", "the dashboard must be served over https" or
// "not a dashboard page".
std::variant<QUrl, QString> console_url(const QString& base, const QString& path);

// The console's page where a person signs in to connect this computer, in the app's language,
// written as the window's page asks for it: the pane's first page while not connected.
QString connect_page_path(Lang lang);

// Whether the console page at `path` (relative to the console's base, as `console_nav_path`
// gives it) is where the connect page hands over a one-time token, which the window's page uses
// as soon as it hears of it.
bool hands_over_token(const QString& path);

} // namespace harlune
