#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

#include <optional>

namespace harlune {

// The window page is served from inside the program under this scheme, never from disk or the
// network.
inline constexpr char kPageScheme[] = "harlune";
inline constexpr char kPageHost[] = "app";

// Must run before the application object exists.
void register_page_scheme();

// The page's origin, "harlune://app": only documents there may reach the host.
QString page_origin();

// The address of a file of the page, such as "index.html".
QUrl page_url(const QString& file);

// The packed resource that serves an address of the page, or none for an address outside it
// (another host, a path that climbs out of the page's folder).
std::optional<QString> page_resource_for(const QUrl& url);

// The content type of a page file, from its name.
QByteArray page_mime_type(const QString& resource);

// Whether a request that `initiator` started may be served: the program's own loads (no
// initiator) and the page's own documents only.
bool serves_initiator(const QUrl& initiator);

class PageSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override;
};

} // namespace harlune
