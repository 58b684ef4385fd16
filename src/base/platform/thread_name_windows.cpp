#include "platform/thread_name.h"

#include <QString>

#include <windows.h>

namespace harlune::platform {

void name_this_thread(const char* name) {
    SetThreadDescription(GetCurrentThread(), QString::fromLatin1(name).toStdWString().c_str());
}

} // namespace harlune::platform
