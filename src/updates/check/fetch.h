#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>
#include <stop_token>

class QIODevice;

namespace harlune {

struct FetchLimits {
    qint64 max_bytes;
    // Without a byte received for this long, the request has stalled.
    std::chrono::milliseconds idle;
    // The whole request, redirects and body included.
    std::chrono::milliseconds total;
};

// What an https request brought back: an answer of the server (its status, and its body unless
// it went to a sink), or the failure that stopped it.
struct Fetched {
    int status = 0;
    QString reason;
    QByteArray body;
    std::optional<QString> failure;
};

// One GET over https with the certificate and its host name checked, following redirects only
// to https addresses. `authority` names a PEM file of one more certificate authority to trust,
// or is empty. With a `sink`, a successful answer's body is written there instead of kept.
// Blocks the calling thread, which needs no event loop of its own, until the answer is in, a
// limit is reached, or a stop is asked for through `stop`: the request is then aborted at once.
Fetched fetch(const QUrl& url, const FetchLimits& limits, const QString& authority,
              QIODevice* sink = nullptr, std::stop_token stop = {});

} // namespace harlune
