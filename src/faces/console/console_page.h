#pragma once

#include "console/open_outside.h"

#include <QUrl>
#include <QWebEnginePage>

class QWidget;

namespace harlune {

class PersonInput;

// A page that shows the console at `base` in `view`: its top frame stays on the console's own
// origin and the identity providers' sign-in, and its frames load web pages only. Every other
// address is cancelled and, when a person's click or key press on the view asked for a web page
// over https or a mail address, handed to the system through the page's own way out.
class ConsolePage : public QWebEnginePage {
    Q_OBJECT
public:
    ConsolePage(QWebEngineProfile* profile, QUrl base, QWidget* view);

    const QUrl& base() const { return base_; }

    // New windows asked for by the page never open here: their address goes to the system when
    // a person asked for it.
    void send_new_windows_outside();

signals:
    // A move of the top frame was cancelled: the view stays where it was, if it was anywhere.
    void topMoveCancelled();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    const QUrl base_;
    PersonInput* input_;
    WayOut way_out_;
};

} // namespace harlune
