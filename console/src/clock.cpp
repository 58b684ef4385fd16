#include "clock.h"

#include <QDateTime>

namespace harlune::console {

Clock system_clock() {
    return [] {
        return QDateTime::currentSecsSinceEpoch();
    };
}

} // namespace harlune::console
