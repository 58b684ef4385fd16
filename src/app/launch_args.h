#pragma once

#include <QStringList>

#include <optional>

namespace harlune {

// The launch argument that starts the host hidden; the open-at-login entry always passes it.
inline constexpr char kMinimizedArg[] = "--minimized";

// The first argument that asks only for the program's name and version on standard output.
inline constexpr char kVersionArg[] = "--version";

// The one argument that asks only for what this build's updater trusts, as one JSON line on
// standard output: what the release script checks before it packs a build for people.
inline constexpr char kUpdateFactsArg[] = "--update-facts";

// The first argument of a launch that finishes an update: "--finish-update", the id of the
// process that installed it, the installed folder, then the arguments to restart with.
inline constexpr char kFinishUpdateArg[] = "--finish-update";

struct FinishUpdate {
    qint64 installer_pid;
    QString folder;
    QStringList arguments;
};

// The update to finish, when the arguments (the program's name first) ask for it.
std::optional<FinishUpdate> finish_update_of(const QStringList& arguments);

// Whether any argument is exactly "--minimized": no other spelling, case or joined value.
bool launched_minimized(const QStringList& arguments);

} // namespace harlune
