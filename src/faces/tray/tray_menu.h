#pragma once

#include "core/app_state.h"
#include "lang/language.h"

#include <QString>

#include <vector>

namespace harlune {

// One line of the tray menu. The handler goes by the identifier, never by the label.
struct TrayItem {
    QString id;
    QString label;
    bool enabled = true;

    friend bool operator==(const TrayItem&, const TrayItem&) = default;
};

// The menu's lines for the state, in order; lines whose condition fails are left out.
std::vector<TrayItem> tray_menu_items(const SharedRecord& record, Lang lang);

} // namespace harlune
