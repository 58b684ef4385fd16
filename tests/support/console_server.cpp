#include "support/console_server.h"

#include "support/wait.h"

#include <QTcpSocket>
#include <QUrl>

#include <csignal>
#include <stdexcept>
#include <sys/types.h>

namespace {

std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

std::string trim(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) {
        return {};
    }
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// Ends the running test here: gtest reports the text as the failure.
[[noreturn]] void give_up(const std::string& what) {
    throw std::runtime_error(what);
}

std::string same_origin(std::uint16_t port) {
    return "http://127.0.0.1:" + std::to_string(port);
}

} // namespace

ConsoleServer::ConsoleServer(const QStringList& extra_arguments, Start start)
    : log_(QStringLiteral("the reference console")) {
    process_.setProgram(QStringLiteral(HARLUNE_CONSOLE_BINARY));
    process_.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0")} +
                          extra_arguments);
    log_.capture(process_);
    process_.start();
    if (process_.waitForStarted(patience_ms())) {
        while (!process_.canReadLine() && process_.waitForReadyRead(patience_ms())) {
        }
    }
    const QByteArray line = process_.readLine().trimmed();
    const QByteArray prefix = "listening http://127.0.0.1:";
    if (line.startsWith(prefix)) {
        port_ = static_cast<std::uint16_t>(line.mid(prefix.size()).toUInt());
    }
    if (port_ == 0 && start == Start::MustListen) {
        process_.kill();
        process_.waitForFinished(patience_ms());
        give_up("the reference console did not listen; its first line: '" + line.toStdString() +
                "', its standard error: '" + log_.text().toStdString() + "'");
    }
}

ConsoleServer::~ConsoleServer() {
    if (process_.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
        process_.waitForFinished(patience_ms());
    }
    log_.show_if_failed();
}

int ConsoleServer::stop() {
    if (process_.state() == QProcess::NotRunning) {
        return -1;
    }
    ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
    if (!process_.waitForFinished(patience_ms()) || process_.exitStatus() != QProcess::NormalExit) {
        return -1;
    }
    return process_.exitCode();
}

std::string Reply::header(const std::string& lower_name) const {
    const auto found = headers.find(lower_name);
    return found == headers.end() ? std::string() : found->second;
}

std::vector<std::string> Reply::all(const std::string& lower_name) const {
    std::vector<std::string> values;
    const auto [begin, end] = headers.equal_range(lower_name);
    for (auto at = begin; at != end; ++at) {
        values.push_back(at->second);
    }
    return values;
}

nlohmann::json Reply::json() const {
    return nlohmann::json::parse(body, nullptr, false);
}

std::string Reply::described() const {
    if (status == 0) {
        return "no answer within " + std::to_string(patience_ms() / 1000) + " s";
    }
    return std::to_string(status) + " " + body.substr(0, 400);
}

Reply exchange(std::uint16_t port, const std::string& method, const std::string& target,
               const std::map<std::string, std::string>& headers, const std::string& body) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    Reply reply;
    if (!socket.waitForConnected(patience_ms())) {
        return reply;
    }
    std::string request = method + " " + target + " HTTP/1.1\r\n";
    for (const auto& [name, value] : headers) {
        request += name + ": " + value + "\r\n";
    }
    request += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    request += body;
    socket.write(request.data(), static_cast<qint64>(request.size()));

    QByteArray received;
    qsizetype head_end = -1;
    std::size_t length = 0;
    while (socket.waitForReadyRead(patience_ms()) || socket.bytesAvailable() > 0) {
        received += socket.readAll();
        if (head_end < 0 && (head_end = received.indexOf("\r\n\r\n")) >= 0) {
            const std::string head = received.left(head_end).toStdString();
            std::size_t at = head.find("\r\n");
            reply.status = std::stoi(head.substr(9, 3));
            while (at != std::string::npos) {
                const std::size_t next = head.find("\r\n", at + 2);
                const std::string line = head.substr(
                    at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
                const auto colon = line.find(':');
                if (colon != std::string::npos) {
                    reply.headers.emplace(lower(line.substr(0, colon)),
                                          trim(line.substr(colon + 1)));
                }
                at = next;
            }
            const std::string given = reply.header("content-length");
            length = given.empty() ? 0 : static_cast<std::size_t>(std::stoul(given));
        }
        if (head_end >= 0 && static_cast<std::size_t>(received.size() - head_end - 4) >= length) {
            reply.body = received.mid(head_end + 4).toStdString();
            return reply;
        }
    }
    return reply;
}

std::string form_encode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string encoded;
    for (const auto& [name, value] : fields) {
        encoded += (encoded.empty() ? "" : "&") +
                   QUrl::toPercentEncoding(QString::fromStdString(name)).toStdString() + "=" +
                   QUrl::toPercentEncoding(QString::fromStdString(value)).toStdString();
    }
    return encoded;
}

Reply Browser::send(const std::string& method, const std::string& target,
                    std::map<std::string, std::string> headers, const std::string& body) {
    headers["Host"] = "127.0.0.1:" + std::to_string(port_);
    std::string cookie;
    for (const auto& [name, value] : cookies_) {
        cookie += (cookie.empty() ? "" : "; ") + name + "=" + value;
    }
    if (!cookie.empty()) {
        headers["Cookie"] = cookie;
    }
    if (!accept_language_.empty()) {
        headers["Accept-Language"] = accept_language_;
    }
    Reply reply = exchange(port_, method, target, headers, body);
    for (const std::string& set : reply.all("set-cookie")) {
        const std::string pair = set.substr(0, set.find(';'));
        const auto equals = pair.find('=');
        const std::string name = pair.substr(0, equals);
        if (set.find("Max-Age=0") != std::string::npos) {
            cookies_.erase(name);
        } else {
            cookies_[name] = pair.substr(equals + 1);
        }
    }
    return reply;
}

Reply Browser::get(const std::string& target) {
    return send("GET", target, {}, {});
}

Reply Browser::post_form(const std::string& target,
                         const std::vector<std::pair<std::string, std::string>>& fields,
                         const std::string& origin) {
    return send("POST", target,
                {{"Content-Type", "application/x-www-form-urlencoded"},
                 {"Origin", origin.empty() ? same_origin(port_) : origin}},
                form_encode(fields));
}

Reply Browser::post_json(const std::string& target, const std::string& body,
                         const std::string& origin) {
    return send("POST", target,
                {{"Content-Type", "application/json"},
                 {"Origin", origin.empty() ? same_origin(port_) : origin}},
                body);
}

Reply Browser::sign_in(const std::string& email, const std::string& password) {
    return post_form("/console/login", {{"email", email}, {"password", password}});
}

Reply api(const ConsoleServer& server, const std::string& method, const std::string& call,
          const nlohmann::json& body, const std::string& token) {
    std::map<std::string, std::string> headers{
        {"Host", "127.0.0.1:" + std::to_string(server.port())},
        {"Content-Type", "application/json"}};
    if (!token.empty()) {
        headers["Authorization"] = "Bearer " + token;
    }
    return exchange(server.port(), method, "/api/" + call, headers,
                    method == "POST" ? body.dump() : std::string());
}

Browser signed_in_browser(const ConsoleServer& server, const std::string& email) {
    Browser browser(server);
    const Reply answer = browser.sign_in(email);
    if (answer.status != 303 || browser.cookies().count("harlune_session") == 0) {
        give_up(email + " could not sign in: the console answered " + answer.described());
    }
    return browser;
}

std::string connect_token(Browser& browser) {
    const Reply minted = browser.post_json("/console/account/this-computer/token", "{}");
    const nlohmann::json answer = minted.json();
    if (minted.status != 200 || !answer.is_object() || !answer.contains("token") ||
        !answer.at("token").is_string()) {
        give_up("no connect token came: POST /console/account/this-computer/token answered " +
                minted.described());
    }
    return answer.at("token").get<std::string>();
}

std::string connected_computer(const ConsoleServer& server, const std::string& email) {
    Browser browser = signed_in_browser(server, email);
    const std::string secret = connect_token(browser);
    const Reply enrolled = api(server, "POST", "enrol", {{"secret", secret}, {"computer", "Desk"}});
    const nlohmann::json answer = enrolled.json();
    if (enrolled.status != 200 || !answer.is_object() || !answer.contains("token") ||
        !answer.at("token").is_string()) {
        give_up("the connect token of " + email + " connected no computer: the console answered " +
                enrolled.described());
    }
    return answer.at("token").get<std::string>();
}

Reply control(Browser& browser, const std::string& action,
              std::vector<std::pair<std::string, std::string>> fields) {
    fields.emplace_back("action", action);
    return browser.post_form("/console/dev/control", fields);
}

std::string control_done(Browser& browser, const std::string& action,
                         std::vector<std::pair<std::string, std::string>> fields) {
    const Reply page = control(browser, action, std::move(fields));
    if (page.status != 200 ||
        page.body.find("<div id=\"result\" role=\"status\" class=\"result\"") ==
            std::string::npos) {
        give_up("the control action " + action + " failed: the console answered " +
                page.described());
    }
    return made_secret(page);
}

std::string made_secret(const Reply& control_page) {
    const std::string open = "<code id=\"secret\">";
    const auto begin = control_page.body.find(open);
    if (begin == std::string::npos) {
        return {};
    }
    const auto end = control_page.body.find("</code>", begin);
    return control_page.body.substr(begin + open.size(), end - begin - open.size());
}
