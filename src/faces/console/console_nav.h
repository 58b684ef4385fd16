#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace harlune {

class HostEvents;

// The console page that `address` is, as a path relative to `base`: the empty text for the
// console's home, else beginning with "/" with its query and fragment. Nothing when the address
// is not below the base.
std::optional<QString> console_nav_path(const QUrl& base, const QUrl& address);

// Tells the page which console page the pane is on, when it is on one.
void report_console_nav(const QUrl& base, const QUrl& address, HostEvents& events);

} // namespace harlune
