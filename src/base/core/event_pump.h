#pragma once

#include "core/event_queue.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

namespace harlune {

class HostEvents;

// Delivers what the event queue gathers to the faces, on the UI thread that owns it: each agent
// event and notice through HostEvents, and one tray refresh per delivery. Deliveries come at
// most once per `spacing`, so that an agent that floods costs the window a few redraws a second
// and the UI thread stays free for the person and the page's commands; a lone event is delivered
// at once. Closes the queue when it goes.
class EventPump : public QObject {
    Q_OBJECT
public:
    EventPump(std::shared_ptr<EventQueue> queue, HostEvents& events,
              std::chrono::milliseconds spacing, QObject* parent = nullptr);
    ~EventPump() override;

private:
    void deliver();

    const std::shared_ptr<EventQueue> queue_;
    HostEvents& events_;
    const std::chrono::milliseconds spacing_;
    QTimer later_;
    QElapsedTimer since_delivery_;
};

} // namespace harlune
