#include "check/update_config.h"

#include <QSysInfo>

namespace harlune {

QString update_target() {
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("darwin");
#else
    return QStringLiteral("linux");
#endif
}

QString update_arch() {
    const QString arch = QSysInfo::buildCpuArchitecture();
    if (arch == QLatin1String("arm64")) {
        return QStringLiteral("aarch64");
    }
    if (arch == QLatin1String("i386")) {
        return QStringLiteral("i686");
    }
    return arch;
}

QString platform_key() {
    return update_target() + QLatin1Char('-') + update_arch();
}

QUrl manifest_url(const QString& manifest_template) {
    QString address = manifest_template;
    address.replace(QLatin1String("{{target}}"), update_target());
    address.replace(QLatin1String("{{arch}}"), update_arch());
    return QUrl(address, QUrl::StrictMode);
}

} // namespace harlune
