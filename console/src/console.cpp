#include "console.h"

#include "api_routes.h"
#include "pages.h"
#include "state_file.h"

namespace harlune::console {

Console::Console(ConsoleState state, ConsoleSetup setup)
    : state_(std::move(state)), setup_(std::move(setup)) {
    if (setup_.save) {
        saved_ = state_to_json(state_).dump(2);
        setup_.save(saved_);
    }
}

std::string Console::origin() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string Console::base() const {
    return origin() + "/console";
}

bool Console::known_host(const Request& request) const {
    // A name that resolves here is not enough: pages of another site must not reach the
    // console by rebinding their own name to this computer.
    const std::string host = request.header("host");
    const std::string port = std::to_string(port_);
    return host == "127.0.0.1:" + port || host == "localhost:" + port;
}

Response Console::route(const Request& request) {
    const std::string& path = request.path;
    if (path.starts_with("/api/")) {
        return api_route(*this, request, std::string_view(path).substr(5));
    }
    if (path == "/console" || path == "/console/") {
        return console_route(*this, request, "");
    }
    if (path.starts_with("/console/")) {
        return console_route(*this, request, std::string_view(path).substr(8));
    }
    if (path == "/") {
        return redirect("/console");
    }
    return html_response(404, "<!doctype html><title>Not found</title><p>Not found.</p>");
}

Response Console::handle(const Request& request) {
    if (!known_host(request)) {
        return {400, "text/plain; charset=utf-8", "unknown host\n", {}};
    }
    Response response = route(request);
    response.headers.emplace_back("Cache-Control", "no-store");
    response.headers.emplace_back("X-Content-Type-Options", "nosniff");
    response.headers.emplace_back("X-Frame-Options", "DENY");
    response.headers.emplace_back("Referrer-Policy", "same-origin");
    save_if_changed();
    return response;
}

void Console::save_if_changed() {
    if (!setup_.save) {
        return;
    }
    std::string text = state_to_json(state_).dump(2);
    if (text != saved_) {
        saved_ = std::move(text);
        setup_.save(saved_);
    }
}

} // namespace harlune::console
