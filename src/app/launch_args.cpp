#include "app/launch_args.h"

namespace harlune {

bool launched_minimized(const QStringList& arguments) {
    return arguments.contains(QLatin1String(kMinimizedArg), Qt::CaseSensitive);
}

} // namespace harlune
