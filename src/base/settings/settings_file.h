#pragma once

#include "settings/settings.h"

#include <QString>

#include <system_error>

namespace harlune {

// settings.json in the identifier's folder under the roaming application-data folder, or in
// the working directory when that folder is unknown.
QString settings_path();

// Never fails: a missing, unreadable or malformed file gives all the defaults at once.
Settings load_settings(const QString& path);

// Writes the whole record. The file is replaced atomically, so a crash mid-write keeps the
// previous choices.
std::error_code save_settings(const QString& path, const Settings& settings);

// Removes what saves interrupted by the end of their process left beside the file. For start-up,
// before anything saves.
void remove_interrupted_saves(const QString& path);

// Read-modify-write of one change: the file as it is now, changed, saved whole. There is no
// in-memory copy, so other fields keep the latest values whoever wrote them.
template <typename Change>
std::error_code update_settings(const QString& path, Change&& change) {
    Settings settings = load_settings(path);
    change(settings);
    return save_settings(path, settings);
}

} // namespace harlune
