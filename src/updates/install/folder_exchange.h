#pragma once

#include <QString>

#include <system_error>

namespace harlune {

// Puts each folder at the other's path. Where the system can, the two trade places in one step,
// so that a crash at any moment leaves both paths complete.
std::error_code exchange_folders(const QString& a, const QString& b);

} // namespace harlune
