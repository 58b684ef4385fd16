#include "server_address.h"

#include <QHostAddress>

namespace harlune::agent {

namespace {

constexpr qsizetype kShownLength = 200;

Failure refused_address(const QString& text, const char* why) {
    const QString shown =
        text.size() > kShownLength ? text.left(kShownLength) + QStringLiteral("…") : text;
    return {FailureKind::Install,
            "the server address \"" + shown.toStdString() + "\" is not allowed: " + why};
}

bool is_this_computer(const QString& host) {
    QHostAddress address;
    if (address.setAddress(host)) {
        return address.isLoopback();
    }
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

} // namespace

std::variant<ServerAddress, Failure> ServerAddress::parse(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return Failure{FailureKind::Install, "no server address is set (HARLUNE_ENROL_URL)"};
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return refused_address(trimmed, "it is not a web address");
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http")) {
        if (!is_this_computer(url.host())) {
            return refused_address(trimmed, "plain http is only for this computer itself");
        }
    } else if (scheme != QLatin1String("https")) {
        return refused_address(trimmed, "only https addresses are accepted");
    }
    if (!url.userInfo().isEmpty()) {
        return refused_address(trimmed, "it carries a user name or password");
    }
    if (url.hasQuery() || url.hasFragment()) {
        return refused_address(trimmed, "a server address has no query or fragment");
    }
    return ServerAddress(url.adjusted(QUrl::StripTrailingSlash | QUrl::NormalizePathSegments));
}

std::string ServerAddress::text() const {
    return api_.toString(QUrl::FullyEncoded).toStdString();
}

QUrl ServerAddress::call(const QString& path) const {
    QUrl url = api_;
    url.setPath(api_.path() + path);
    return url;
}

std::string ServerAddress::console() const {
    QString path = api_.path();
    if (path.endsWith(QLatin1String("/api"))) {
        path.chop(4);
    }
    QUrl console = api_;
    console.setPath(path + QStringLiteral("/console"));
    return console.toString(QUrl::FullyEncoded).toStdString();
}

} // namespace harlune::agent
