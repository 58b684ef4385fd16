#include "server_api.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace harlune::agent {

namespace {

using json = nlohmann::json;

// Longer than any sentence a server means for a person; anything past it is noise.
constexpr std::size_t kLongestWords = 300;

bool is_control(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

bool is_continuation(unsigned char c) {
    return (c & 0xc0) == 0x80;
}

// The `error` of a failed answer, or nothing when the body has none.
std::string server_words(const QByteArray& body) {
    const json value = json::parse(body.begin(), body.end(), nullptr, false);
    if (!value.is_object()) {
        return {};
    }
    const auto found = value.find("error");
    return found != value.end() && found->is_string() ? one_line(found->get<std::string>())
                                                      : std::string();
}

std::string seconds(std::chrono::milliseconds wait) {
    return QString::number(static_cast<double>(wait.count()) / 1000.0).toStdString();
}

std::string http(int status) {
    return "HTTP " + std::to_string(status);
}

std::string with_words(std::string text, const std::string& words) {
    return words.empty() ? text : text + ": " + words;
}

Outcome read_answer(const Sent& sent, const Reply& reply) {
    const int status = reply.http_status;
    if (status >= 200 && status < 300) {
        json value = json::parse(reply.body.begin(), reply.body.end(), nullptr, false);
        if (!value.is_object()) {
            return Outcome::failure(FailureKind::Unknown, "the Harlune server's answer to " +
                                                              std::string(call_name(sent.call)) +
                                                              " is not a JSON object");
        }
        return Outcome::success(std::move(value));
    }
    const std::string words = server_words(reply.body);
    const std::string server = "the Harlune server at " + sent.address;
    if (status == 401 && sent.with_token) {
        return Outcome::failure(FailureKind::NotConnected,
                                "this computer is no longer connected to its organization (the "
                                "server says: " +
                                    (words.empty() ? http(status) : words) + ")");
    }
    if (status == 408 || status == 504) {
        return Outcome::failure(FailureKind::Timeout,
                                with_words(server + " timed out (" + http(status) + ")", words));
    }
    if (status >= 400 && status < 500) {
        return Outcome::failure(FailureKind::Refused, words.empty()
                                                          ? server + " refused the " +
                                                                std::string(call_name(sent.call)) +
                                                                " request (" + http(status) + ")"
                                                          : words);
    }
    if (status == 502 || status == 503) {
        return Outcome::failure(
            FailureKind::Network,
            with_words(server + " is not available (" + http(status) + ")", words));
    }
    return Outcome::failure(FailureKind::Unknown,
                            with_words(server + " answered " + http(status), words));
}

} // namespace

Route route_of(ServerCall call) {
    switch (call) {
    case ServerCall::Enrol:
        return {true, QStringLiteral("/enrol"), false};
    case ServerCall::ConnectLink:
        return {true, QStringLiteral("/connect"), false};
    case ServerCall::Status:
        return {false, QStringLiteral("/status"), true};
    case ServerCall::Consent:
        return {false, QStringLiteral("/consent"), true};
    case ServerCall::Decide:
        return {true, QStringLiteral("/decide"), true};
    case ServerCall::WatchStart:
        return {true, QStringLiteral("/watch_start"), true};
    case ServerCall::NeedsYou:
        return {false, QStringLiteral("/needs_you"), true};
    case ServerCall::Leave:
        return {true, QStringLiteral("/leave"), true};
    case ServerCall::Reach:
        break;
    }
    return {false, QStringLiteral("/ping"), false};
}

Outcome read_reply(const Sent& sent, const Reply& reply) {
    switch (reply.end) {
    case Reply::End::Unreachable:
        return Outcome::failure(FailureKind::Network, "could not reach the Harlune server at " +
                                                          sent.address + ": " +
                                                          one_line(reply.problem));
    case Reply::End::TimedOut:
        return Outcome::failure(FailureKind::Timeout, "the Harlune server at " + sent.address +
                                                          " did not answer within " +
                                                          seconds(sent.timeout) + " s");
    case Reply::End::Answered:
        break;
    }
    return read_answer(sent, reply);
}

std::string one_line(std::string_view text) {
    std::string line;
    bool space = false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (is_control(byte) || byte == ' ') {
            space = !line.empty();
            continue;
        }
        if (space) {
            line += ' ';
            space = false;
        }
        line += c;
    }
    if (line.size() <= kLongestWords) {
        return line;
    }
    std::size_t cut = kLongestWords;
    while (cut > 0 && is_continuation(static_cast<unsigned char>(line[cut]))) {
        --cut;
    }
    return line.substr(0, cut) + "…";
}

} // namespace harlune::agent
