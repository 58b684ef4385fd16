#include "platform/app_folders.h"

#include <QDir>

namespace harlune::platform {

std::optional<QString> roaming_app_data_dir() {
    // The base directory rules: a relative $XDG_CONFIG_HOME is invalid and is ignored.
    const QString config_home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!config_home.isEmpty() && QDir::isAbsolutePath(config_home)) {
        return config_home;
    }
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty()) {
        return std::nullopt;
    }
    return home + QStringLiteral("/.config");
}

} // namespace harlune::platform

namespace harlune::platform {

const char* user_folder_variable() {
    return "HOME";
}

} // namespace harlune::platform
