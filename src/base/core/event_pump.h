#pragma once

#include "core/event_queue.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace harlune {

class HostEvents;

// Delivers what the event queue gathers to the faces, on the UI thread that owns it: each agent
// event and notice through HostEvents, and one tray refresh per delivery. Deliveries come at
// most once per `spacing`, so that an agent that floods costs the window a few redraws a second
// and the UI thread stays free for the person and the page's commands; a lone event is delivered
// at once. Closes the queue when it goes.
//
// With a pacer, a delivery also waits until the faces have taken in the one before it (the
// window's page, in another process, may be slower than the host hands over): until then the
// queue stays full and the agent's reader waits, so what the page has yet to read never piles
// up in the host. A pacer that does not answer within `pace_limit` (a page that is gone or
// hung) lets deliveries go on at their spacing.
class EventPump : public QObject {
    Q_OBJECT
public:
    // Asked after each delivery; calls `taken` once the faces have taken it in.
    using Pacer = std::function<void(std::function<void()> taken)>;

    EventPump(std::shared_ptr<EventQueue> queue, HostEvents& events,
              std::chrono::milliseconds spacing, QObject* parent = nullptr);
    ~EventPump() override;

    void set_pacer(Pacer pacer, std::chrono::milliseconds pace_limit);

private:
    void deliver();
    void pace();
    void taken(quint64 delivery);

    const std::shared_ptr<EventQueue> queue_;
    HostEvents& events_;
    const std::chrono::milliseconds spacing_;
    QTimer later_;
    QElapsedTimer since_delivery_;
    Pacer pacer_;
    QTimer pace_limit_;
    // The delivery whose taking is awaited, if any; deliveries are counted so that a late answer
    // about an earlier one is not taken for the latest.
    quint64 deliveries_ = 0;
    bool awaiting_ = false;
};

} // namespace harlune
