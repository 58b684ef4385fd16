#pragma once

#include "support/error_log.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The reference console, started for one test on a free port of its own (--port 0), its state
// in memory unless its arguments say otherwise. Ended by its process id.
class ConsoleServer {
public:
    enum class Start {
        // A console that does not listen fails the test there, with what it wrote.
        MustListen,
        // A start meant to fail: port() stays zero.
        MayRefuse,
    };

    explicit ConsoleServer(const QStringList& extra_arguments = {},
                           Start start = Start::MustListen);
    ~ConsoleServer();
    ConsoleServer(const ConsoleServer&) = delete;
    ConsoleServer& operator=(const ConsoleServer&) = delete;

    // Zero when it never said where it listens.
    std::uint16_t port() const { return port_; }
    // "http://127.0.0.1:PORT"
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The agent's API and the console's pages, as the agent is told them.
    std::string api_url() const { return origin() + "/api"; }
    std::string console_url() const { return origin() + "/console"; }
    // SIGTERM, as the demo ends it; its exit status (-1 when it crashed or did not end).
    int stop();

private:
    QProcess process_;
    ErrorLog log_;
    std::uint16_t port_ = 0;
};

struct Reply {
    // Zero when nothing came back in time.
    int status = 0;
    // Header names in lower case; Set-Cookie may come more than once.
    std::multimap<std::string, std::string> headers;
    std::string body;

    std::string header(const std::string& lower_name) const;
    std::vector<std::string> all(const std::string& lower_name) const;
    nlohmann::json json() const;
    // "401 {…}", or what it means that nothing came, for failure messages.
    std::string described() const;
};

// One HTTP/1.1 exchange over a fresh connection, every header as given (Host included).
Reply exchange(std::uint16_t port, const std::string& method, const std::string& target,
               const std::map<std::string, std::string>& headers, const std::string& body = {});

// A person's browser: keeps the cookies the console sets, sends its own origin with forms.
class Browser {
public:
    explicit Browser(const ConsoleServer& server) : port_(server.port()) {}

    Reply get(const std::string& target);
    Reply post_form(const std::string& target,
                    const std::vector<std::pair<std::string, std::string>>& fields,
                    const std::string& origin = {});
    Reply post_json(const std::string& target, const std::string& body,
                    const std::string& origin = {});
    // Signs in on /console/login; the reply to the form.
    Reply sign_in(const std::string& email, const std::string& password = "demo-password");

    std::map<std::string, std::string>& cookies() { return cookies_; }
    // The Accept-Language every later request carries; empty: none.
    void accept_language(std::string value) { accept_language_ = std::move(value); }

private:
    Reply send(const std::string& method, const std::string& target,
               std::map<std::string, std::string> headers, const std::string& body);

    std::uint16_t port_;
    std::map<std::string, std::string> cookies_;
    std::string accept_language_;
};

// The agent's side of the API: JSON bodies and the computer's bearer token.
Reply api(const ConsoleServer& server, const std::string& method, const std::string& call,
          const nlohmann::json& body = nlohmann::json::object(), const std::string& token = {});

std::string form_encode(const std::vector<std::pair<std::string, std::string>>& fields);

// The helpers below are the way to a test's real subject, not the subject itself: each one
// that does not get what it is for ends the test there, with the console's answer, instead of
// handing on an empty value for the test to trip over later.

// A fresh browser signed in as `email`.
Browser signed_in_browser(const ConsoleServer& server, const std::string& email);
// Mints a connect token through the connect page's own call, as the signed-in browser.
std::string connect_token(Browser& browser);
// Signs a fresh browser in as `email` and connects a computer for that person: its token.
std::string connected_computer(const ConsoleServer& server, const std::string& email);
// One /dev/control action that must succeed, as the signed-in browser: the secret it made (a
// code or link), empty when the action makes none.
std::string control_done(Browser& browser, const std::string& action,
                         std::vector<std::pair<std::string, std::string>> fields = {});

// One /dev/control action as the signed-in browser: the control page it answers, whatever it
// says.
Reply control(Browser& browser, const std::string& action,
              std::vector<std::pair<std::string, std::string>> fields = {});
// The text of <code id="secret"> on a control page (the code or link it made), empty if none.
std::string made_secret(const Reply& control_page);
