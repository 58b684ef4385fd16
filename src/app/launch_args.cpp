#include "app/launch_args.h"

namespace harlune {

bool launched_minimized(const QStringList& arguments) {
    return arguments.contains(QLatin1String(kMinimizedArg), Qt::CaseSensitive);
}

std::optional<FinishUpdate> finish_update_of(const QStringList& arguments) {
    if (arguments.size() < 4 || arguments[1] != QLatin1String(kFinishUpdateArg)) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 pid = arguments[2].toLongLong(&ok);
    if (!ok || pid <= 0 || arguments[3].isEmpty()) {
        return std::nullopt;
    }
    return FinishUpdate{pid, arguments[3], arguments.mid(4)};
}

} // namespace harlune
