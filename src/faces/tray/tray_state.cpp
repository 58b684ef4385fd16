#include "tray/tray_state.h"

#include "lang/native_strings.h"

#include <array>

namespace harlune {

namespace {

// The capture states whose key is the state's own name; matched exactly, case included.
constexpr std::array<QStringView, 5> kCaptureKeys{u"off", u"teach", u"paused", u"snoozed",
                                                  u"recording"};

QStringView state_key(const std::optional<Status>& status, bool agent_down) {
    if (agent_down) {
        return u"agent_down";
    }
    if (!status) {
        return u"connecting";
    }
    if (!status->enrolled) {
        return u"not_connected";
    }
    if (status->running && !status->connected) {
        return u"offline";
    }
    if (status->capture) {
        for (const QStringView key : kCaptureKeys) {
            if (status->capture->state == key) {
                return key;
            }
        }
    }
    return u"not_set_up";
}

} // namespace

QString tray_text(const std::optional<Status>& status, bool agent_down, Lang lang) {
    return native_text(state_key(status, agent_down), lang);
}

} // namespace harlune
