#include "install/folder_exchange.h"

#include <QDir>

namespace harlune {

// Without an atomic exchange: three renames, undone as far as they got when one fails.
std::error_code exchange_folders(const QString& a, const QString& b) {
    const QString aside = a + QStringLiteral(".exchange");
    QDir root;
    if (!root.rename(a, aside)) {
        return std::make_error_code(std::errc::io_error);
    }
    if (!root.rename(b, a)) {
        root.rename(aside, a);
        return std::make_error_code(std::errc::io_error);
    }
    if (!root.rename(aside, b)) {
        root.rename(a, b);
        root.rename(aside, a);
        return std::make_error_code(std::errc::io_error);
    }
    return {};
}

} // namespace harlune
