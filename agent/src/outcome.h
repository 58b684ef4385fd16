#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace harlune::agent {

// The kinds the host's page knows how to word. Every failure text the agent makes starts with
// one of them in square brackets, so the page never has to guess.
enum class FailureKind {
    Network,
    Timeout,
    Refused,
    Permission,
    Disk,
    Update,
    Starting,
    Install,
    Location,
    NotConnected,
    Unknown,
};

std::string_view kind_word(FailureKind kind);

struct Failure {
    FailureKind kind = FailureKind::Unknown;
    std::string message;

    // "[kind] message", as it goes into a failed reply.
    std::string text() const;
};

// What a command or an exchange with the server came to: a JSON value, or a failure.
class Outcome {
public:
    static Outcome success(nlohmann::json value);
    static Outcome failure(Failure failure);
    static Outcome failure(FailureKind kind, std::string message);

    bool ok() const { return ok_; }
    const nlohmann::json& value() const { return value_; }
    const Failure& error() const { return error_; }

private:
    bool ok_ = false;
    nlohmann::json value_;
    Failure error_;
};

// Receives the one answer of a command; it may be called later, once the server has answered.
using Respond = std::function<void(Outcome)>;

// The failure of everything that needs this computer to belong to an organisation.
Failure not_connected();

} // namespace harlune::agent
