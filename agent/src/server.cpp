#include "server.h"

namespace harlune::agent {

std::string_view call_name(ServerCall call) {
    switch (call) {
    case ServerCall::Enrol:
        return "enrol";
    case ServerCall::ConnectLink:
        return "connect_link";
    case ServerCall::Status:
        return "status";
    case ServerCall::Consent:
        return "consent";
    case ServerCall::Decide:
        return "decide";
    case ServerCall::WatchStart:
        return "watch_start";
    case ServerCall::NeedsYou:
        return "needs_you";
    case ServerCall::Leave:
        return "leave";
    case ServerCall::Reach:
        break;
    }
    return "reach";
}

} // namespace harlune::agent
