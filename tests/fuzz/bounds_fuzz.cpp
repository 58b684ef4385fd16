// The console pane's rectangle, read from any JSON value as the page sends it.

#include "console/bounds.h"
#include "json/strict_json.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto noted = harlune::parse_json_noting_repeats(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (!noted) {
        return 0;
    }
    std::vector<std::string> repeated;
    for (const harlune::RepeatedKeys::Entry& entry : noted->repeated.entries()) {
        if (noted->repeated.object_is(entry, "")) {
            repeated.push_back(entry.key);
        }
    }
    const auto bounds = harlune::read_bounds(noted->value, repeated);
    if (const auto* read = std::get_if<harlune::Bounds>(&bounds)) {
        if (harlune::bounds_ok(*read)) {
            const QRect rect = harlune::bounds_rect(*read);
            if (rect.width() < 0 || rect.height() < 0) {
                std::abort();
            }
        }
    }
    return 0;
}
