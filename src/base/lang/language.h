#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace harlune {

enum class Lang { En, Fr };

// French when the tag, trimmed and lower-cased, begins with "fr"; English otherwise.
Lang lang_of(const QString& tag);

// "en" or "fr", as stored in the settings and reported to the page.
QString lang_code(Lang lang);

// The person's choice, else the first non-empty name of the system's preferred languages,
// else English.
Lang lang_in_force(std::optional<Lang> chosen, const QStringList& system_languages);

// The system's preferred user-interface languages, first preferred first.
QStringList system_ui_languages();

} // namespace harlune
