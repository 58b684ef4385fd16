#include "install/folder_exchange.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace harlune {

std::error_code exchange_folders(const QString& a, const QString& b) {
    if (::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD,
                    QFile::encodeName(b).constData(), RENAME_EXCHANGE) != 0) {
        return {errno, std::generic_category()};
    }
    return {};
}

} // namespace harlune
