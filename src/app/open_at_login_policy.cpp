#include "app/open_at_login_policy.h"

#include "app/log_category.h"
#include "settings/settings_file.h"

#include <optional>
#include <variant>

namespace harlune {

void seed_open_at_login(platform::OpenAtLogin& facility, Settings& settings,
                        const QString& settings_file) {
    if (settings.autostart_seeded) {
        // A question that failed says nothing about the person's choice, so it is dropped
        // silently and the entry is left as it is.
        const platform::OpenAtLoginState state = facility.is_on();
        const bool* on = std::get_if<bool>(&state);
        if (on == nullptr || !*on) {
            return;
        }
        if (const std::optional<QString> error = facility.turn_on()) {
            qCWarning(lcHost).noquote()
                << QStringLiteral("could not refresh open-at-login: %1").arg(*error);
        }
        return;
    }

    if (const std::optional<QString> error = facility.turn_on()) {
        qCWarning(lcHost).noquote()
            << QStringLiteral("could not turn on open-at-login: %1").arg(*error);
    }
    settings.autostart_seeded = true;
    // A save that fails only means the next start seeds again.
    static_cast<void>(save_settings(settings_file, settings));
}

} // namespace harlune
