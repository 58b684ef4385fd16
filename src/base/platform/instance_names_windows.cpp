#include "platform/instance_names.h"

#include <QDir>

#include <windows.h>

namespace harlune::platform {

namespace {

QString user_name() {
    wchar_t name[257];
    DWORD size = 257;
    if (!GetUserNameW(name, &size)) {
        return qEnvironmentVariable("USERNAME");
    }
    return QString::fromWCharArray(name);
}

} // namespace

QString instance_server_name(const QString& identifier) {
    return identifier + QLatin1Char('-') + user_name();
}

QString instance_lock_path(const QString& identifier) {
    return QDir::tempPath() + QLatin1Char('/') + identifier + QLatin1Char('-') + user_name() +
           QStringLiteral(".lock");
}

} // namespace harlune::platform
