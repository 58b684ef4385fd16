// The page's command arguments, from any text as the bridge reads it, through every decoder the
// command table uses.

#include "commands/arguments.h"
#include "json/strict_json.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto noted = harlune::parse_json_noting_repeats(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (!noted) {
        return 0;
    }
    if (!noted->value.is_object()) {
        noted = harlune::NotedJson{nlohmann::json::object(), {}};
    }
    const harlune::Arguments arguments(QStringLiteral("fuzz"), noted->value, noted->repeated);
    (void)arguments.required_text("lang");
    (void)arguments.required_bool("on");
    (void)arguments.required_text("cmd");
    (void)arguments.any_or_empty_object("args");
    (void)arguments.optional_text("path");
    (void)arguments.required_bounds("bounds");
    return 0;
}
