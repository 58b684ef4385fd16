#include "commands/permissions.h"

#include "commands/command_table.h"

#include <QStringList>

namespace harlune {

QString permission_name(const char* prefix, const QString& command) {
    return QLatin1String(prefix) + QLatin1Char('-') +
           QString(command).replace(QLatin1Char('_'), QLatin1Char('-'));
}

Permissions Permissions::main_page() {
    QSet<QString> granted;
    for (const QString& name : command_names()) {
        granted.insert(permission_name("allow", name));
    }
    return Permissions(std::move(granted));
}

bool Permissions::allows(const QString& command) const {
    return granted_.contains(permission_name("allow", command)) &&
           !granted_.contains(permission_name("deny", command));
}

} // namespace harlune
