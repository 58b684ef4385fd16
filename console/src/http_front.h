#pragma once

#include "console.h"

#include <QAbstractHttpServer>

namespace harlune::console {

// The HTTP server in front of the console: turns each request into the console's own form
// and writes its answer back.
class HttpFront final : public QAbstractHttpServer {
public:
    explicit HttpFront(Console& console, QObject* parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    Console& console_;
};

} // namespace harlune::console
