#pragma once

#include <QWebEngineUrlRequestInterceptor>

namespace harlune {

// Whether the console's views may make a request of this kind to `target`: web addresses only,
// so that no console page reaches the program's resources, its page's scheme or local files.
bool console_request_allowed(const QUrl& target, bool frame);

// Watches every request of the console's profile (the pane and the dashboard window): frames
// load web pages only, other requests web addresses only, and a view's top frame moves only at
// the request of the document it shows, of the program, or of the engine's history; never at the
// request of a frame of another origin. Runs on the UI thread.
class ConsoleRequestGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

signals:
    // A move of a view's top frame to `address` was refused. The engine still shows its error
    // page at that address, which must not count as a page of the console.
    void topMoveRefused(const QUrl& address);
};

} // namespace harlune
