#pragma once

#include <QString>
#include <QUrl>

#include <variant>

namespace harlune {

// Reads text as an absolute address: a scheme, and a host for web addresses. The reader's
// message when it cannot.
std::variant<QUrl, QString> read_absolute_address(const QString& text);

// The address written back as text, the way it is compared and joined.
QString address_text(const QUrl& address);

// The host as it stands in an address: lower case, IPv6 hosts in brackets ("[::1]").
QString host_text(const QUrl& address);

// Whether two addresses have the same origin: equal schemes, equal hosts (or both none) and
// equal ports, a missing port counting as the scheme's default.
bool same_origin(const QUrl& a, const QUrl& b);

// The longest address, as text, that the program keeps, reports or hands on: as long as the
// longest console path the page takes. A page can make far longer ones, each in-place move anew.
inline constexpr qsizetype kMostAddressText = 16 * 1024;

// Whether the address is short enough to keep.
bool kept_address(const QUrl& address);

// The origin as a page reports it ("https://host", ":port" only when not the default), or the
// empty text for an address without such an origin.
QString origin_text(const QUrl& address);

} // namespace harlune
