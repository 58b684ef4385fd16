#include "platform/instance_names.h"

#include <QStandardPaths>

namespace harlune::platform {

namespace {

// $XDG_RUNTIME_DIR, which only the user can enter; Qt makes a private folder in the
// temporary folder when it is not set.
QString runtime_folder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

} // namespace

QString instance_server_name(const QString& identifier) {
    return runtime_folder() + QLatin1Char('/') + identifier + QStringLiteral(".instance");
}

QString instance_lock_path(const QString& identifier) {
    return runtime_folder() + QLatin1Char('/') + identifier + QStringLiteral(".instance.lock");
}

} // namespace harlune::platform
