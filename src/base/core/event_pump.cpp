#include "core/event_pump.h"

#include "core/host_events.h"

#include <QMetaObject>
#include <QPointer>

namespace harlune {

EventPump::EventPump(std::shared_ptr<EventQueue> queue, HostEvents& events,
                     std::chrono::milliseconds spacing, QObject* parent)
    : QObject(parent), queue_(std::move(queue)), events_(events), spacing_(spacing) {
    later_.setSingleShot(true);
    connect(&later_, &QTimer::timeout, this, &EventPump::deliver);
    // Posted, never run, from the thread that pushed; dropped by Qt once the pump is gone.
    queue_->set_waker(
        [this] { QMetaObject::invokeMethod(this, &EventPump::deliver, Qt::QueuedConnection); });
}

EventPump::~EventPump() {
    queue_->close();
}

void EventPump::set_pacer(Pacer pacer, std::chrono::milliseconds pace_limit) {
    pacer_ = std::move(pacer);
    pace_limit_.setSingleShot(true);
    pace_limit_.setInterval(pace_limit);
    connect(&pace_limit_, &QTimer::timeout, this, [this] { taken(deliveries_); });
}

void EventPump::pace() {
    ++deliveries_;
    if (!pacer_) {
        return;
    }
    awaiting_ = true;
    pace_limit_.start();
    pacer_([pump = QPointer<EventPump>(this), delivery = deliveries_] {
        if (pump) {
            pump->taken(delivery);
        }
    });
}

void EventPump::taken(quint64 delivery) {
    if (!awaiting_ || delivery != deliveries_) {
        return;
    }
    awaiting_ = false;
    pace_limit_.stop();
    // Posted: a pacer may answer before it returns.
    QMetaObject::invokeMethod(this, &EventPump::deliver, Qt::QueuedConnection);
}

void EventPump::deliver() {
    if (awaiting_) {
        return;
    }
    if (since_delivery_.isValid()) {
        const auto waited = std::chrono::milliseconds(since_delivery_.elapsed());
        if (waited < spacing_) {
            if (!later_.isActive()) {
                later_.start(spacing_ - waited);
            }
            return;
        }
    }
    PendingEvents::Batch batch = queue_->take();
    if (batch.events.empty() && !batch.tray_refresh) {
        return;
    }
    since_delivery_.start();
    for (const FaceEvent& event : batch.events) {
        if (const auto* agent = std::get_if<PageAgentEvent>(&event)) {
            emit events_.agentEvent(agent->name, agent->data);
        } else if (const auto* notice = std::get_if<NeedsYouNoticeEvent>(&event)) {
            emit events_.needsYouNotice(notice->path);
        } else if (const auto* message = std::get_if<TrayMessageEvent>(&event)) {
            emit events_.trayMessage(message->title, message->body);
        }
    }
    if (batch.tray_refresh) {
        emit events_.trayRefreshRequested();
    }
    pace();
}

} // namespace harlune
