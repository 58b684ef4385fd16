#include "check/fetch.h"

#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

#include <memory>

namespace harlune {

namespace {

constexpr int kMaxRedirects = 5;
constexpr char kStopped[] = "the request was stopped: Harlune is quitting";

bool is_https(const QUrl& url) {
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

QNetworkRequest request_for(const QUrl& url, const QString& authority) {
    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!authority.isEmpty()) {
        ssl.addCaCertificates(QSslCertificate::fromPath(authority, QSsl::Pem));
    }
    request.setSslConfiguration(ssl);
    return request;
}

// Runs one reply to its end, enforcing the limits; it says why it was stopped, if it was.
class Transfer {
public:
    Transfer(QNetworkReply& reply, const FetchLimits& limits, QIODevice* sink, std::stop_token stop)
        : reply_(reply), limits_(limits), sink_(sink), stop_(std::move(stop)) {}

    Fetched run() {
        QEventLoop loop;
        // Called on the thread that asks for the stop: the abort itself runs on this one.
        const std::stop_callback on_stop(stop_, [this, &loop] {
            QMetaObject::invokeMethod(
                &loop, [this] { stop(QLatin1String(kStopped)); }, Qt::QueuedConnection);
        });
        QTimer idle;
        idle.setSingleShot(true);
        QTimer total;
        total.setSingleShot(true);
        QObject::connect(&reply_, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QObject::connect(&reply_, &QNetworkReply::redirected, &loop,
                         [this](const QUrl& to) { on_redirect(to); });
        QObject::connect(&reply_, &QNetworkReply::readyRead, &loop, [this, &idle] {
            idle.start();
            take_body();
        });
        QObject::connect(&reply_, &QNetworkReply::metaDataChanged, &loop,
                         [this] { check_announced_size(); });
        QObject::connect(&idle, &QTimer::timeout, &loop,
                         [this] { stop(QStringLiteral("the update host timed out")); });
        QObject::connect(&total, &QTimer::timeout, &loop,
                         [this] { stop(QStringLiteral("the update host took too long")); });
        idle.start(limits_.idle);
        total.start(limits_.total);
        if (!reply_.isFinished()) {
            loop.exec();
        }
        take_body();
        return result();
    }

private:
    void on_redirect(const QUrl& to) {
        if (!is_https(to)) {
            stop(QStringLiteral("a redirect to %1 was refused: only https is followed")
                     .arg(to.toDisplayString()));
            return;
        }
        emit reply_.redirectAllowed();
    }

    void check_announced_size() {
        const QVariant length = reply_.header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limits_.max_bytes) {
            too_large();
        }
    }

    void take_body() {
        if (fetched_.failure) {
            return;
        }
        const QByteArray chunk = reply_.readAll();
        received_ += chunk.size();
        if (received_ > limits_.max_bytes) {
            too_large();
            return;
        }
        if (sink_ == nullptr || !answered_with_success()) {
            fetched_.body += chunk;
        } else if (sink_->write(chunk) != chunk.size()) {
            stop(QStringLiteral("writing the download failed: %1").arg(sink_->errorString()));
        }
    }

    bool answered_with_success() const {
        const int status = reply_.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return status >= 200 && status < 300;
    }

    void too_large() {
        stop(QStringLiteral("the answer is larger than %1 bytes").arg(limits_.max_bytes));
    }

    void stop(const QString& why) {
        if (!fetched_.failure) {
            fetched_.failure = why;
        }
        reply_.abort();
    }

    Fetched result() {
        if (fetched_.failure) {
            return fetched_;
        }
        fetched_.status = reply_.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        fetched_.reason =
            reply_.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
        // A server that answered has a status; only a transport failure has none. An answer cut
        // short is a failure too, whatever its status said.
        if (fetched_.status == 0 || (reply_.error() != QNetworkReply::NoError &&
                                     reply_.error() < QNetworkReply::ContentAccessDenied)) {
            fetched_.failure =
                QStringLiteral("error sending request for url (%1): %2")
                    .arg(reply_.request().url().toDisplayString(), reply_.errorString());
        }
        return fetched_;
    }

    QNetworkReply& reply_;
    const FetchLimits limits_;
    QIODevice* sink_;
    const std::stop_token stop_;
    qint64 received_ = 0;
    Fetched fetched_;
};

} // namespace

Fetched fetch(const QUrl& url, const FetchLimits& limits, const QString& authority, QIODevice* sink,
              std::stop_token stop) {
    if (!is_https(url)) {
        return {0,
                {},
                {},
                QStringLiteral("the address %1 does not use the `https` protocol")
                    .arg(url.toDisplayString())};
    }
    if (stop.stop_requested()) {
        return {0, {}, {}, QLatin1String(kStopped)};
    }
    QNetworkAccessManager manager;
    manager.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    manager.setAutoDeleteReplies(false);
    std::unique_ptr<QNetworkReply> reply(manager.get(request_for(url, authority)));
    return Transfer(*reply, limits, sink, std::move(stop)).run();
}

} // namespace harlune
