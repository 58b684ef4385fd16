#pragma once

#include "console.h"
#include "http.h"

#include <string_view>

namespace harlune::console {

// The agent's API: `call` is the path after "/api/".
Response api_route(Console& console, const Request& request, std::string_view call);

} // namespace harlune::console
