#pragma once

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The real console program, started with --port 0 and ended by its process id.
class ConsoleServer {
public:
    explicit ConsoleServer(const QStringList& extra_arguments = {});
    ~ConsoleServer();
    ConsoleServer(const ConsoleServer&) = delete;
    ConsoleServer& operator=(const ConsoleServer&) = delete;

    // Zero when it never said where it listens.
    std::uint16_t port() const { return port_; }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // SIGTERM, then its exit status (-1 when it crashed or did not end).
    int stop();

private:
    QProcess process_;
    std::uint16_t port_ = 0;
};

struct Reply {
    int status = 0;
    // Header names in lower case; Set-Cookie may come more than once.
    std::multimap<std::string, std::string> headers;
    std::string body;

    std::string header(const std::string& lower_name) const;
    std::vector<std::string> all(const std::string& lower_name) const;
    nlohmann::json json() const;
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

private:
    Reply send(const std::string& method, const std::string& target,
               std::map<std::string, std::string> headers, const std::string& body);

    std::uint16_t port_;
    std::map<std::string, std::string> cookies_;
};

// The agent's side of the API: JSON bodies and the computer's bearer token.
Reply api(const ConsoleServer& server, const std::string& method, const std::string& call,
          const nlohmann::json& body = nlohmann::json::object(), const std::string& token = {});

std::string form_encode(const std::vector<std::pair<std::string, std::string>>& fields);

// Mints a connect token through the connect page's own call, as the signed-in browser.
std::string connect_token(Browser& browser);
// Signs a fresh browser in as `email` and connects a computer for that person: its token.
std::string connected_computer(const ConsoleServer& server, const std::string& email);
// One /dev/control action as the signed-in browser: the control page it answers.
Reply control(Browser& browser, const std::string& action,
              std::vector<std::pair<std::string, std::string>> fields = {});
// The text of <code id="secret"> on a control page (the code or link it made).
std::string made_secret(const Reply& control_page);

// The name of a table's case in the test's name.
template <typename Case>
std::string case_name(const testing::TestParamInfo<Case>& given) {
    return given.param.name;
}
