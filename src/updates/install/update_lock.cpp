#include "install/update_lock.h"

namespace harlune {

UpdateLock::UpdateLock(const PortableFolder& install) : file_(lock_path(install)) {
    // An install holds it for as long as its download takes: only a dead holder frees it.
    file_.setStaleLockTime(0);
}

bool UpdateLock::take(std::chrono::milliseconds wait) {
    return file_.tryLock(static_cast<int>(wait.count()));
}

} // namespace harlune
