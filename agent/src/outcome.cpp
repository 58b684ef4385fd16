#include "outcome.h"

#include <utility>

namespace harlune::agent {

std::string_view kind_word(FailureKind kind) {
    switch (kind) {
    case FailureKind::Network:
        return "network";
    case FailureKind::Timeout:
        return "timeout";
    case FailureKind::Refused:
        return "refused";
    case FailureKind::Permission:
        return "permission";
    case FailureKind::Disk:
        return "disk";
    case FailureKind::Update:
        return "update";
    case FailureKind::Starting:
        return "starting";
    case FailureKind::Install:
        return "install";
    case FailureKind::Location:
        return "location";
    case FailureKind::NotConnected:
        return "not_connected";
    case FailureKind::Unknown:
        break;
    }
    return "unknown";
}

std::string Failure::text() const {
    std::string text = "[";
    text += kind_word(kind);
    text += "] ";
    text += message;
    return text;
}

Outcome Outcome::success(nlohmann::json value) {
    Outcome outcome;
    outcome.ok_ = true;
    outcome.value_ = std::move(value);
    return outcome;
}

Outcome Outcome::failure(Failure failure) {
    Outcome outcome;
    outcome.error_ = std::move(failure);
    return outcome;
}

Outcome Outcome::failure(FailureKind kind, std::string message) {
    return failure(Failure{kind, std::move(message)});
}

Failure not_connected() {
    return {FailureKind::NotConnected, "this computer is not connected to an organization yet"};
}

} // namespace harlune::agent
