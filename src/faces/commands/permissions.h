#pragma once

#include <QSet>
#include <QString>

namespace harlune {

// Which commands a page may call: "allow-" or "deny-" and the command's name with dashes for
// underscores (allow-check-update, deny-set-notify). A deny wins over an allow.
class Permissions {
public:
    Permissions() = default;
    explicit Permissions(QSet<QString> granted) : granted_(std::move(granted)) {}

    // The main window's page: every command of the table allowed.
    static Permissions main_page();

    bool allows(const QString& command) const;

private:
    QSet<QString> granted_;
};

QString permission_name(const char* prefix, const QString& command);

} // namespace harlune
