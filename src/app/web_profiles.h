#pragma once

#include "lang/language.h"

#include <QByteArray>
#include <QString>

class QObject;
class QWebEngineProfile;

namespace harlune {

// The folder for the program's local data: web storage and caches.
QString local_data_dir();

// The persistent profile of the main window's page: its local storage survives restarts. The
// page's own scheme is served only here, so no other web view can load the page's files.
QWebEngineProfile* make_main_page_profile(QObject* parent);

// The persistent profile shared by the console pane and the dashboard window: the console's
// cookies, so that the person signs in once and stays signed in across restarts.
QWebEngineProfile* make_console_profile(QObject* parent);

// The Accept-Language the console's pages are asked in, for the app's language.
QByteArray console_accept_language(Lang lang);

// The console's pages to come speak the app's language: its profile asks in it.
void follow_language(QWebEngineProfile& console_profile, Lang lang);

} // namespace harlune
