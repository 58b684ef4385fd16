// What every platform's child process does alike, on top of its own input primitives.

#include "platform/child_process.h"

namespace harlune::platform {

std::error_code ChildProcess::write_input(const char* data, std::size_t size) {
    while (size > 0) {
        std::error_code error;
        const std::size_t written = write_input_now(data, size, error);
        if (error) {
            return error;
        }
        if (written == 0) {
            wait_input_room();
        }
        data += written;
        size -= written;
    }
    return {};
}

} // namespace harlune::platform
