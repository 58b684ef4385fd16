#include "platform/app_folders.h"

#include <QDir>

#include <shlobj.h>

namespace harlune::platform {

std::optional<QString> roaming_app_data_dir() {
    PWSTR path = nullptr;
    std::optional<QString> result;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path))) {
        result = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    }
    CoTaskMemFree(path);
    return result;
}

} // namespace harlune::platform

namespace harlune::platform {

const char* user_folder_variable() {
    return "USERPROFILE";
}

} // namespace harlune::platform
