#include "console/address.h"

#include <optional>

namespace harlune {

namespace {

// Schemes whose origin is made of scheme, host and port, with their default ports.
std::optional<int> default_port(const QString& scheme) {
    if (scheme == QLatin1String("http") || scheme == QLatin1String("ws")) {
        return 80;
    }
    if (scheme == QLatin1String("https") || scheme == QLatin1String("wss")) {
        return 443;
    }
    if (scheme == QLatin1String("ftp")) {
        return 21;
    }
    return std::nullopt;
}

bool web_scheme(const QString& scheme) {
    return default_port(scheme).has_value();
}

// The port, or the scheme's default when none is written; -1 when neither is known.
int effective_port(const QUrl& address) {
    return address.port(default_port(address.scheme()).value_or(-1));
}

} // namespace

std::variant<QUrl, QString> read_absolute_address(const QString& text) {
    const QUrl address(text, QUrl::TolerantMode);
    if (!address.isValid()) {
        return address.errorString();
    }
    if (address.isRelative()) {
        return QStringLiteral("relative URL without a base");
    }
    if (web_scheme(address.scheme()) && address.host().isEmpty()) {
        return QStringLiteral("empty host");
    }
    return address;
}

QString address_text(const QUrl& address) {
    // A port that is the scheme's default is not written, as browsers write addresses.
    QUrl written = address;
    if (written.port() != -1 && written.port() == default_port(written.scheme())) {
        written.setPort(-1);
    }
    return written.toString(QUrl::FullyEncoded);
}

QString host_text(const QUrl& address) {
    const QString host = address.host(QUrl::FullyEncoded);
    if (host.contains(QLatin1Char(':'))) {
        return QLatin1Char('[') + host + QLatin1Char(']');
    }
    return host;
}

bool same_origin(const QUrl& a, const QUrl& b) {
    return a.scheme() == b.scheme() && host_text(a) == host_text(b) &&
           effective_port(a) == effective_port(b);
}

QString origin_text(const QUrl& address) {
    if (!web_scheme(address.scheme()) || address.host().isEmpty()) {
        return {};
    }
    QString origin = address.scheme() + QStringLiteral("://") + host_text(address);
    if (address.port() != -1 && address.port() != default_port(address.scheme())) {
        origin += QLatin1Char(':') + QString::number(address.port());
    }
    return origin;
}

bool kept_address(const QUrl& address) {
    return address.toEncoded().size() <= kMostAddressText;
}

} // namespace harlune
