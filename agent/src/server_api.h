#pragma once

#include "outcome.h"
#include "server.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <string>

namespace harlune::agent {

// How one call travels: its HTTP method, its path under the API's address, and whether it is
// made for a connected computer (and so carries that computer's token).
struct Route {
    bool post = false;
    QString path;
    bool for_computer = true;
};

Route route_of(ServerCall call);

// One exchange as it was sent, for the words of its outcome.
struct Sent {
    ServerCall call = ServerCall::Reach;
    // The API's address; failures name it, so the person sees which server failed.
    std::string address;
    bool with_token = false;
    std::chrono::milliseconds timeout{0};
};

// What came back from one exchange, before it is read.
struct Reply {
    enum class End { Answered, Unreachable, TimedOut };
    End end = End::Answered;
    int http_status = 0;
    QByteArray body;
    // Why the server could not be reached, in the network library's words.
    std::string problem;
};

// What an exchange came to: the answer's JSON object, or a failure of the kind the page words:
// network when the server cannot be reached or is not available, timeout when it did not
// answer in time, not_connected when it no longer knows this computer's token, refused with
// the server's own words when it turned the request down, unknown for anything else.
Outcome read_reply(const Sent& sent, const Reply& reply);

// The server's words made one short line, whatever it sent.
std::string one_line(std::string_view text);

} // namespace harlune::agent
