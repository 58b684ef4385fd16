#include "paths.h"

namespace harlune::console {

bool below(std::string_view path, std::string_view prefix) {
    return path == prefix ||
           (path.size() > prefix.size() && path.starts_with(prefix) && path[prefix.size()] == '/');
}

std::optional<std::string> console_next(std::string_view next) {
    if (next.size() < 1 || next[0] != '/' || (next.size() > 1 && next[1] == '/')) {
        return std::nullopt;
    }
    for (const char c : next) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20U || byte == 0x7FU || c == '\\') {
            return std::nullopt;
        }
    }
    const std::string_view path = next.substr(0, next.find_first_of("?#"));
    std::size_t at = 1;
    while (at <= path.size()) {
        const auto end = path.find('/', at);
        const std::string_view segment =
            path.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        if (segment == "." || segment == ".." || segment.find('%') != std::string_view::npos) {
            return std::nullopt;
        }
        if (end == std::string_view::npos) {
            break;
        }
        at = end + 1;
    }
    return std::string(next);
}

} // namespace harlune::console
