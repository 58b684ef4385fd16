#include "bridge/page_bridge.h"

#include "json/strict_json.h"

#include <QPointer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace harlune {

namespace {

QString compact(const nlohmann::json& value) {
    return QString::fromStdString(
        value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace

PageBridge::PageBridge(Dispatcher& dispatcher, QWebEngineView& view, QString page_origin,
                       QObject* parent)
    : QObject(parent), dispatcher_(dispatcher), view_(&view), page_origin_(std::move(page_origin)) {
}

QString document_origin(const QUrl& address) {
    if (!address.isValid() || !address.userInfo().isEmpty() || address.host().isEmpty()) {
        return {};
    }
    QString origin = address.scheme() + QStringLiteral("://") + address.host(QUrl::FullyEncoded);
    if (address.port() != -1) {
        origin += QLatin1Char(':') + QString::number(address.port());
    }
    return origin;
}

Caller PageBridge::caller() const {
    if (!view_) {
        return {};
    }
    // The channel does not say which frame sent a call. The view's rules keep its top frame and
    // its frames on the page's own addresses, so the view's address stands for the caller's.
    const QWidget* window = view_->window();
    return {window != nullptr ? window->objectName() : QString(), view_->objectName(),
            document_origin(view_->page()->url()) == page_origin_};
}

void PageBridge::emit_event(const QString& name, const QString& payload_json) {
    emit event(name, payload_json);
}

void PageBridge::when_page_caught_up(std::function<void()> then) {
    if (!view_) {
        return;
    }
    // A script in a world of its own runs after the messages sent before it, and touches nothing
    // of the page's.
    view_->page()->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                                 [then = std::move(then)](const QVariant&) { then(); });
}

void PageBridge::invoke(double callId, const QString& name, const QString& argsJson) {
    QPointer<PageBridge> self(this);
    const auto settle = [self, callId](const Outcome& outcome) {
        if (!self) {
            return;
        }
        if (outcome.ok) {
            emit self->settled(callId, true, compact(outcome.value));
        } else {
            emit self->settled(callId, false, compact(outcome.failure.toStdString()));
        }
    };
    const QByteArray text = argsJson.toUtf8();
    std::string error;
    auto args = parse_json_noting_repeats(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size())), &error);
    if (!args) {
        settle(Outcome::failed(QStringLiteral("invalid args for command `%1`: %2")
                                   .arg(name, QString::fromStdString(error))));
        return;
    }
    // Arguments that are not an object decode as no arguments: required keys are then reported
    // missing. Repeated keys go with them, for the decoders to refuse.
    if (!args->value.is_object()) {
        args = NotedJson{nlohmann::json::object(), {}};
    }
    dispatcher_.dispatch(name, args->value, caller(), settle, std::move(args->repeated));
}

void install_page_bridge(QWebEnginePage& page, PageBridge& bridge) {
    auto* channel = new QWebChannel(&page);
    channel->registerObject(QStringLiteral("harlune"), &bridge);
    page.setWebChannel(channel);
}

QString agent_event_payload(const QString& name, const QByteArray& data_json) {
    return QStringLiteral("{\"event\":") + compact(name.toStdString()) +
           QStringLiteral(",\"data\":") + QString::fromUtf8(data_json) + QLatin1Char('}');
}

} // namespace harlune
