#pragma once

#include "settings/settings.h"

#include <QByteArray>

#include <optional>

namespace harlune {

// The settings file's bytes: pretty-printed with a two-space indent, every key present in a
// fixed order (null for what is absent), numbers always with a fraction part, no final newline.
QByteArray encode_settings(const Settings& settings);

// Reads a settings file. Keys may come in any order and unknown keys are skipped; the values
// may also come as an array in the written key order. Anything else that is off (a repeated
// key, a wrong type, an incomplete window, text after the value) rejects the whole file.
std::optional<Settings> decode_settings(const QByteArray& bytes);

// A number as the file writes it: the shortest text that reads back to the same value, with a
// fraction part ("1200.0"); null when it is not finite.
QByteArray format_number(double value);

} // namespace harlune
