#pragma once

#include "commands/dispatcher.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <functional>

class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineView;

namespace harlune {

// The object the main window's page reaches as "harlune": it calls a host command by name and
// hears the answer later through settled (ok false: the JSON is the failure text as a JSON
// string), and hears the host's events through event. Only the page's own document is served:
// one whose renderer ended, an error page, or any document at another address gets no answer
// and hears no event.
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
    // Whether the view's document now is the page's own, loaded by the program and still there.
    bool serving() const;
    void follow_document(const QWebEngineLoadingInfo& info);

    Dispatcher& dispatcher_;
    QPointer<QWebEngineView> view_;
    const QString page_origin_;
    // The document in the view is one the engine made for the page's address, and has not been
    // replaced by an error page or lost with its renderer since.
    bool live_ = true;
    // A refused call was logged since the page's document last came.
    bool told_ = false;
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
