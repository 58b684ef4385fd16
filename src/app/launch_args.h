#pragma once

#include <QStringList>

namespace harlune {

// The launch argument that starts the host hidden; the open-at-login entry always passes it.
inline constexpr char kMinimizedArg[] = "--minimized";

// Whether any argument is exactly "--minimized": no other spelling, case or joined value.
bool launched_minimized(const QStringList& arguments);

} // namespace harlune
