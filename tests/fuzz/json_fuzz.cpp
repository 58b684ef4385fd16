// The strict JSON reader, on any text: it never crashes or recurses with the input, it builds
// what the library builds, and the places of repeated keys it notes are well formed.

#include "json/strict_json.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto noted = harlune::parse_json_noting_repeats(text);
    const auto strict = harlune::parse_strict_json(text);
    if (!noted) {
        if (strict) {
            std::abort(); // the strict reader refuses more, never less
        }
        return 0;
    }
    if (strict.has_value() != noted->repeated.empty()) {
        std::abort();
    }
    if (strict && *strict != nlohmann::json::parse(text)) {
        std::abort();
    }
    for (const harlune::RepeatedKey& repeat : noted->repeated.written_out()) {
        if (!noted->repeated.in(repeat.object, {repeat.key})) {
            std::abort(); // every repeat is found again at the place it is written out with
        }
    }
    const harlune::RepeatedKeys inside = noted->repeated.inside("/data");
    for (const harlune::RepeatedKey& repeat : inside.written_out()) {
        if (!noted->repeated.in("/data" + repeat.object, {repeat.key})) {
            std::abort();
        }
    }
    (void)noted->value.dump();
    return 0;
}
