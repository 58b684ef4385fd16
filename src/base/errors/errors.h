#pragma once

#include "errors/error_kind.h"

#include <QString>

#include <system_error>

namespace harlune {

// The kind of a raw error text, by keyword.
ErrorKind classify(const QString& text);

// "[kind] message". Every call is also logged at warning level, so that each failure that
// reaches the page can be found in the log.
QString error_text(ErrorKind kind, const QString& message);

// A system error as people and the keyword rules read it: the system's message followed by
// "(os error N)".
QString system_error_display(const std::error_code& error);

// "[kind] context: display" for a file-system or other system error; the kind comes from the
// error's category, then its raw code, then its text.
QString io_error_text(const QString& context, const std::error_code& error);

// For the errors of the host's facilities that arrive as text only: classified by keyword,
// passed on unchanged.
QString classified_error_text(const QString& text);

} // namespace harlune
