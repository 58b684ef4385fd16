#include "platform/app_folders.h"

namespace harlune::platform {

std::optional<QString> roaming_app_data_dir() {
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty()) {
        return std::nullopt;
    }
    return home + QStringLiteral("/Library/Application Support");
}

} // namespace harlune::platform

namespace harlune::platform {

const char* user_folder_variable() {
    return "HOME";
}

} // namespace harlune::platform
