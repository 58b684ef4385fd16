#include "app/page_scheme.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace harlune {

namespace {

constexpr char kResourceRoot[] = ":/page";

} // namespace

void register_page_scheme() {
    QWebEngineUrlScheme scheme(kPageScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // A secure context, so the page gets what https pages get.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QString page_origin() {
    return QLatin1String(kPageScheme) + QStringLiteral("://") + QLatin1String(kPageHost);
}

bool serves_initiator(const QUrl& initiator) {
    if (initiator.isEmpty()) {
        return true;
    }
    return initiator.scheme() == QLatin1String(kPageScheme) &&
           initiator.host() == QLatin1String(kPageHost) && initiator.port() == -1 &&
           initiator.userInfo().isEmpty();
}

QUrl page_url(const QString& file) {
    QUrl url;
    url.setScheme(QLatin1String(kPageScheme));
    url.setHost(QLatin1String(kPageHost));
    url.setPath(QLatin1Char('/') + file);
    return url;
}

std::optional<QString> page_resource_for(const QUrl& url) {
    if (url.scheme() != QLatin1String(kPageScheme) || url.host() != QLatin1String(kPageHost)) {
        return std::nullopt;
    }
    QString path = url.path(QUrl::FullyDecoded);
    if (!path.startsWith(QLatin1Char('/'))) {
        path.prepend(QLatin1Char('/'));
    }
    const QString clean = QDir::cleanPath(path);
    if (!clean.startsWith(QLatin1Char('/')) ||
        clean.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
        return std::nullopt;
    }
    // The web channel's client comes with the toolkit, in its own resources.
    if (clean == QStringLiteral("/qwebchannel.js")) {
        return QStringLiteral(":/qtwebchannel/qwebchannel.js");
    }
    if (clean == QStringLiteral("/")) {
        return QLatin1String(kResourceRoot) + QStringLiteral("/index.html");
    }
    return QLatin1String(kResourceRoot) + clean;
}

QByteArray page_mime_type(const QString& resource) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {".html", "text/html;charset=utf-8"},
        {".js", "text/javascript;charset=utf-8"},
        {".mjs", "text/javascript;charset=utf-8"},
        {".css", "text/css;charset=utf-8"},
        {".json", "application/json"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".ico", "image/x-icon"},
        {".woff2", "font/woff2"},
    };
    for (const auto& [suffix, type] : kTypes) {
        if (resource.endsWith(QLatin1String(suffix))) {
            return type;
        }
    }
    return "application/octet-stream";
}

void PageSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    if (job->requestMethod() != "GET" || !serves_initiator(job->initiator())) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const auto resource = page_resource_for(job->requestUrl());
    if (!resource) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    QFile file(*resource);
    if (!file.open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* body = new QBuffer(job);
    body->setData(file.readAll());
    job->reply(page_mime_type(*resource), body);
}

} // namespace harlune
