#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace harlune::console {

// The path equals `prefix` or lies below it ("/join/x" is below "/join", "/joined" is not).
bool below(std::string_view path, std::string_view prefix);

// A `next` that may be followed after a sign-in: a relative console path, one "/" then a path
// and an optional query, without "\", control characters, "." or ".." segments. Anything else
// (another site, a scheme, "//host") is none, so a link can never send the person elsewhere.
std::optional<std::string> console_next(std::string_view next);

} // namespace harlune::console
