#pragma once

#include "console/open_outside.h"

#include <QUrl>
#include <QWebEnginePage>

namespace harlune {

// A page that shows the console at `base`: its top frame stays on the console's own origin and
// the identity providers' sign-in, and its frames load web pages only. Every other address is
// cancelled and, when a person asked for a web page over https or a mail address, handed to the
// system through the page's own way out.
class ConsolePage : public QWebEnginePage {
    Q_OBJECT
public:
    ConsolePage(QWebEngineProfile* profile, QUrl base, QObject* parent);

    const QUrl& base() const { return base_; }

    // New windows asked for by the page never open here: their address goes to the system when
    // a person asked for it.
    void send_new_windows_outside();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    const QUrl base_;
    WayOut way_out_;
};

} // namespace harlune
