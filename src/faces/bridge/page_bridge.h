#pragma once

#include "commands/dispatcher.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <functional>

class QWebEnginePage;
class QWebEngineView;

namespace harlune {

// The object the main window's page reaches as "harlune": it calls a host command by name and
// hears the answer later through settled (ok false: the JSON is the failure text as a JSON
// string), and hears the host's events through event.
class PageBridge : public QObject {
    Q_OBJECT
public:
    // Serves the page that `view` shows while it is at `page_origin` (such as "harlune://app").
    PageBridge(Dispatcher& dispatcher, QWebEngineView& view, QString page_origin,
               QObject* parent = nullptr);

    // Sends a host event to the page; the payload is one compact JSON object.
    void emit_event(const QString& name, const QString& payload_json);

    // Calls `then` once the page has run what was sent to it before: the page lives in a process
    // of its own and reads its events at its own pace. Never called when the page goes first.
    void when_page_caught_up(std::function<void()> then);

public slots:
    void invoke(double callId, const QString& name, const QString& argsJson);

signals:
    void settled(double callId, bool ok, const QString& json);
    void event(const QString& name, const QString& payloadJson);

private:
    // Who calls, read when the call comes: the view's labels and the document it shows then.
    Caller caller() const;

    Dispatcher& dispatcher_;
    QPointer<QWebEngineView> view_;
    const QString page_origin_;
};

// The origin of a document's address as it is compared with the page's: scheme, "://", host, and
// ":" with the port when one is written; empty for an address with user information or no host.
QString document_origin(const QUrl& address);

// Gives this page, and only this page, the channel to the bridge.
void install_page_bridge(QWebEnginePage& page, PageBridge& bridge);

// The payload of the host event "agent": {"event": name, "data": data}, with the data as the
// agent sent it (compact JSON).
QString agent_event_payload(const QString& name, const QByteArray& data_json);

} // namespace harlune
