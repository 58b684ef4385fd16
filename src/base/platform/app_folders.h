#pragma once

#include <QString>

#include <optional>

namespace harlune::platform {

// The per-user folder for settings that follow the person (Windows: roaming application data;
// Linux: $XDG_CONFIG_HOME or ~/.config; macOS: Application Support). None when it cannot be
// determined.
std::optional<QString> roaming_app_data_dir();

} // namespace harlune::platform

namespace harlune::platform {

// The environment variable that names the user's own folder: USERPROFILE on Windows, HOME
// elsewhere.
const char* user_folder_variable();

} // namespace harlune::platform
