#include "commands/permissions.h"

#include <QStringList>

namespace harlune {

const QStringList& host_command_names() {
    static const QStringList names = {
        QStringLiteral("agent"),         QStringLiteral("app_info"),
        QStringLiteral("check_update"),  QStringLiteral("console_bounds"),
        QStringLiteral("console_hide"),  QStringLiteral("console_show"),
        QStringLiteral("disconnect"),    QStringLiteral("open_dashboard"),
        QStringLiteral("restart_agent"), QStringLiteral("set_autostart"),
        QStringLiteral("set_lang"),      QStringLiteral("set_notify"),
    };
    return names;
}

QString permission_name(const char* prefix, const QString& command) {
    return QLatin1String(prefix) + QLatin1Char('-') +
           QString(command).replace(QLatin1Char('_'), QLatin1Char('-'));
}

Permissions Permissions::main_page() {
    QSet<QString> granted;
    for (const QString& name : host_command_names()) {
        granted.insert(permission_name("allow", name));
    }
    return Permissions(std::move(granted));
}

bool Permissions::allows(const QString& command) const {
    return granted_.contains(permission_name("allow", command)) &&
           !granted_.contains(permission_name("deny", command));
}

} // namespace harlune
