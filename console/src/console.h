#pragma once

#include "clock.h"
#include "http.h"
#include "state.h"

#include <cstdint>
#include <functional>
#include <string>

namespace harlune::console {

// How long each one-time secret lasts, in seconds.
struct Lifetimes {
    std::int64_t connect_token = 10 * 60;
    std::int64_t enrol_code = 15 * 60;
    std::int64_t invitation = 7 * 24 * 60 * 60;
};

struct ConsoleSetup {
    Lifetimes lifetimes;
    Clock clock;
    // Called with the state's JSON text whenever a request changed it (the --state file);
    // none keeps the state in memory only.
    std::function<void(const std::string&)> save;
};

// The console: its pages and the agent's API over one state. Knows nothing of sockets.
class Console {
public:
    Console(ConsoleState state, ConsoleSetup setup);

    // Set once the server listens: the addresses it hands out name the port.
    void set_port(std::uint16_t port) { port_ = port; }
    Response handle(const Request& request);

    ConsoleState& state() { return state_; }
    std::int64_t now() const { return setup_.clock(); }
    const Lifetimes& lifetimes() const { return setup_.lifetimes; }
    std::uint16_t port() const { return port_; }
    // "http://127.0.0.1:PORT"
    std::string origin() const;
    // "http://127.0.0.1:PORT/console"
    std::string base() const;

private:
    Response route(const Request& request);
    bool known_host(const Request& request) const;
    void save_if_changed();

    ConsoleState state_;
    ConsoleSetup setup_;
    std::uint16_t port_ = 0;
    std::string saved_;
};

} // namespace harlune::console
