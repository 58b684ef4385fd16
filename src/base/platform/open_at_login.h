#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>

namespace harlune::platform {

// The answer to "is open-at-login on": the system's yes or no, or the error text when it could
// not tell.
using OpenAtLoginState = std::variant<bool, QString>;

// The system's entry that starts this program when the person logs in. The host decides when to
// turn it on or off; this only keeps the entry.
class OpenAtLogin {
public:
    virtual ~OpenAtLogin() = default;

    // Creates or rewrites the entry for the program as configured. None on success, else the
    // error text.
    virtual std::optional<QString> turn_on() = 0;

    // Removes the entry; an entry that is already gone counts as success.
    virtual std::optional<QString> turn_off() = 0;

    // Whether the entry exists and the system has not disabled it.
    virtual OpenAtLoginState is_on() = 0;

protected:
    OpenAtLogin() = default;
    OpenAtLogin(const OpenAtLogin&) = default;
    OpenAtLogin& operator=(const OpenAtLogin&) = default;
};

// The facility of this platform for the program at program_path, started with arguments.
std::unique_ptr<OpenAtLogin> open_at_login_for(QString program_path, QStringList arguments);

} // namespace harlune::platform
