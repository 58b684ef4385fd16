#pragma once

#include "lang/language.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace harlune {

// The host's own text for a key of the native string table; the empty text for a key the
// table does not hold.
QString native_text(QStringView key, Lang lang);

// Replaces every "{n}" with the count in plain decimal digits.
QString fill_count(const QString& text, std::uint64_t count);

// The count of things that need the person as a line: none for 0.
std::optional<QString> needs_line(std::uint64_t count, Lang lang);

// The title of the notice that gathers several waiting things.
QString needs_you_title(Lang lang);

// The body of that notice: its two parts joined by ". ".
QString join_needs_body(const QString& first, const QString& second);

} // namespace harlune
