#pragma once

#include "state.h"
#include "texts.h"

#include <string>
#include <string_view>

namespace harlune::console {

// Text made safe to draw in HTML content and in quoted attribute values.
std::string escape(std::string_view text);
// href="/console<path>" for a console path.
std::string console_href(std::string_view path);
// <a href="/console<path>">text</a>, escaped.
std::string console_link(std::string_view path, std::string_view text);

// What frames every console page.
struct Frame {
    Lang lang = Lang::En;
    std::string title;
    // Signed in: the header names them and the navigation lists their places.
    const Person* person = nullptr;
    const Organization* org = nullptr;
};

// The whole document: its <title>, the header, the navigation, then `main` (already HTML) and
// an optional script (a constant of the console's, never made from input).
std::string document(const Frame& frame, std::string_view main, std::string_view script = {});

} // namespace harlune::console
