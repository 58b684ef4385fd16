#pragma once

#include "core/agent_state.h"
#include "lang/language.h"

#include <QString>

#include <optional>

namespace harlune {

// A desktop notification about something that started to wait, and the console page it is about.
struct Notice {
    QString title;
    QString body;
    QString path;

    friend bool operator==(const Notice&, const Notice&) = default;
};

// The first kind of notice whose count rose, or none. Muting does not change the choice: the
// page is told about the notice even when the desktop is not.
std::optional<Notice> choose_notice(const NeedsChange& change, Lang lang);

} // namespace harlune
