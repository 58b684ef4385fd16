#pragma once

#include "outcome.h"

#include <QString>
#include <QUrl>

#include <string>
#include <utility>
#include <variant>

namespace harlune::agent {

// The address of the organisation's server API, checked. The token and the person's data travel
// to it, so it must be https, or plain http only to this computer itself.
class ServerAddress {
public:
    static std::variant<ServerAddress, Failure> parse(const QString& text);

    std::string text() const;
    // The address of one call of the API: `path` ("/enrol") after the API's own path.
    QUrl call(const QString& path) const;
    // The console of the same server: the address with its trailing /api made /console (or
    // /console added when it has none).
    std::string console() const;

private:
    explicit ServerAddress(QUrl api) : api_(std::move(api)) {}

    QUrl api_;
};

} // namespace harlune::agent
