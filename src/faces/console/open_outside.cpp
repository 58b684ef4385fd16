#include "console/open_outside.h"

#include <QDesktopServices>

namespace harlune {

bool opens_outside(const QUrl& target) {
    return target.scheme() == QLatin1String("https") || target.scheme() == QLatin1String("mailto");
}

void open_outside(const QUrl& target) {
    if (opens_outside(target)) {
        QDesktopServices::openUrl(target);
    }
}

} // namespace harlune
