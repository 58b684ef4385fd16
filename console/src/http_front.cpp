#include "http_front.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QMetaEnum>
#include <QUrl>

namespace harlune::console {

namespace {

Request from_qt(const QHttpServerRequest& request) {
    Request converted;
    const QMetaEnum methods = QMetaEnum::fromType<QHttpServerRequest::Method>();
    converted.method =
        QByteArray(methods.valueToKey(static_cast<int>(request.method()))).toUpper().toStdString();
    converted.path = request.url().path(QUrl::FullyDecoded).toStdString();
    converted.query = request.url().query(QUrl::FullyEncoded).toStdString();
    for (const auto& [name, value] : request.headers()) {
        converted.headers[name.toLower().toStdString()] = value.toStdString();
    }
    converted.body = request.body().toStdString();
    return converted;
}

} // namespace

HttpFront::HttpFront(Console& console, QObject* parent)
    : QAbstractHttpServer(parent), console_(console) {}

bool HttpFront::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    const Response answer = console_.handle(from_qt(request));
    QHttpServerResponse response(QByteArray::fromStdString(answer.content_type),
                                 QByteArray::fromStdString(answer.body),
                                 static_cast<QHttpServerResponse::StatusCode>(answer.status));
    for (const auto& [name, value] : answer.headers) {
        response.addHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    }
    response.write(makeResponder(request, socket));
    return true;
}

void HttpFront::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

} // namespace harlune::console
