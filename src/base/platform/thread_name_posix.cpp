#include "platform/thread_name.h"

#include <pthread.h>
#include <string>

namespace harlune::platform {

void name_this_thread(const char* name) {
    const std::string shortened = std::string(name).substr(0, 15);
#ifdef __APPLE__
    pthread_setname_np(shortened.c_str());
#else
    pthread_setname_np(pthread_self(), shortened.c_str());
#endif
}

} // namespace harlune::platform
