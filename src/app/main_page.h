#pragma once

#include "console/open_outside.h"

#include <QWebEnginePage>

class QWidget;

namespace harlune {

class PersonInput;

// The main window's page in `view`: it only ever shows the program's own page. Every other
// navigation of it (a link, a script, a form, a dropped address or file, a new window) is
// cancelled; a web page over https or a mail address that a person's click or key press on the
// view asked for goes to the system instead.
class MainPage : public QWebEnginePage {
    Q_OBJECT
public:
    MainPage(QWebEngineProfile* profile, QWidget* view);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    PersonInput* input_;
    WayOut way_out_;
};

} // namespace harlune
