#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace harlune {

// What the host tells its faces, from any thread; receivers on the UI thread get the signals
// queued there.
class HostEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // An event of the agent (or of its supervisor), for the page: its name and its data as
    // compact JSON.
    void agentEvent(const QString& name, const QByteArray& data);
    // The tray's tooltip and menu should be drawn again from the state.
    void trayRefreshRequested();
    // The person chose another language for the app.
    void languageChanged();
    // A notice was chosen for something that started to wait: the console page it is about.
    void needsYouNotice(const QString& path);
    // A notice for the tray icon's own message, where the desktop is reached through it.
    void trayMessage(const QString& title, const QString& body);
    // The tray asks the page to open a console page; the empty path is the console's home.
    void openConsole(const QString& path);
    // The tray asks the page to sign the console out.
    void signOut();
    // The console pane started or finished loading a page.
    void consoleLoading(bool loading);
    // The console pane is on this console page (a path relative to the console's base).
    void consoleNav(const QString& path);
    // A page could not load in the console pane: the failure text for the page.
    void consoleFailed(const QString& error);
    // This computer was disconnected: what was opened for the old connection closes.
    void disconnected();
    // An update was installed and the agent stopped: the program restarts as the new version.
    void updateInstalled();
};

} // namespace harlune
