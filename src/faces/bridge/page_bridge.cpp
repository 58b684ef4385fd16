#include "bridge/page_bridge.h"

#include "commands/log_category.h"
#include "json/strict_json.h"

#include <QPointer>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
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
    QWebEnginePage* page = view.page();
    connect(page, &QWebEnginePage::loadingChanged, this, &PageBridge::follow_document);
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] { live_ = false; });
}

void PageBridge::follow_document(const QWebEngineLoadingInfo& info) {
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        // A load of the page's own address brings a document the engine makes for it.
        if (document_origin(info.url()) == page_origin_) {
            live_ = true;
            told_ = false;
        }
    } else if (info.isErrorPage()) {
        live_ = false;
    }
}

bool PageBridge::serving() const {
    return view_ && live_ && document_origin(view_->page()->url()) == page_origin_;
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
    // The channel does not say which document sent a call; it reaches the view's top frame only,
    // whose document is followed from the engine's own reports.
    const QWidget* window = view_->window();
    return {window != nullptr ? window->objectName() : QString(), view_->objectName(), serving()};
}

void PageBridge::emit_event(const QString& name, const QString& payload_json) {
    if (serving()) {
        emit event(name, payload_json);
    }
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
    if (!serving()) {
        if (!told_) {
            told_ = true;
            qCWarning(lcCommands).noquote()
                << "a call of" << name.left(64)
                << "from a document that is not the window's page went unanswered; later ones "
                   "are not logged";
        }
        return;
    }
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
