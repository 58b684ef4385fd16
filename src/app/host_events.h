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
};

} // namespace harlune
