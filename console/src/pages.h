#pragma once

#include "console.h"
#include "html.h"
#include "http.h"
#include "places.h"
#include "texts.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harlune::console {

// One request to a console page: who asks, in which language, and the cookies to set.
struct Visit {
    Console& console;
    const Request& request;
    // The console path: "" for the home, else from "/".
    std::string path;
    Lang lang = Lang::En;
    Person* person = nullptr;
    Organization* org = nullptr;
    std::vector<std::string> cookies;

    bool signed_in() const { return person != nullptr && org != nullptr; }
    std::string t(std::string_view english) const { return tr(lang, english); }
};

// A page in the visit's frame, with the visit's cookies.
Response page(Visit& visit, int status, const std::string& title, std::string_view main,
              std::string_view script = {});
// Whether this page names its session in the app: signed in, and shown inside the app.
bool names_session(const Visit& visit);
// The session mark: "/account/this-computer/session/<person>/<org>/<words>".
std::string session_mark(const Person& person, const Organization& org);

// 303 to a console path, with the visit's cookies.
Response go(Visit& visit, std::string_view console_path);

// The page of a place the person may not open.
Response closed_page(Visit& visit, Access why);

// Each answers the pages it knows, none for the others.
std::optional<Response> signed_out_route(Visit& visit);
std::optional<Response> connect_route(Visit& visit);
std::optional<Response> own_route(Visit& visit);
std::optional<Response> links_route(Visit& visit);
std::optional<Response> control_route(Visit& visit);
std::optional<Response> computers_route(Visit& visit);

// Every console page.
Response console_route(Console& console, const Request& request, std::string_view path);

} // namespace harlune::console
