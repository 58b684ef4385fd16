#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <variant>
#include <vector>

namespace harlune {

// An event of the agent for the page: its name and its data as compact JSON.
struct PageAgentEvent {
    QString name;
    QByteArray data;

    friend bool operator==(const PageAgentEvent&, const PageAgentEvent&) = default;
};

// A notice was chosen for something that started to wait: the console page it is about.
struct NeedsYouNoticeEvent {
    QString path;

    friend bool operator==(const NeedsYouNoticeEvent&, const NeedsYouNoticeEvent&) = default;
};

// A notice shown as the tray icon's own message, where the desktop is reached through it.
struct TrayMessageEvent {
    QString title;
    QString body;

    friend bool operator==(const TrayMessageEvent&, const TrayMessageEvent&) = default;
};

using FaceEvent = std::variant<PageAgentEvent, NeedsYouNoticeEvent, TrayMessageEvent>;

// What the agent's events have for the faces on the UI thread, gathered between two deliveries.
// Each agent event tells the page where something stands now (a status, the counts, whether the
// agent is down), so of the events of one name still waiting only the latest is kept, moved to
// the end so that the last word of each kind keeps its order. Notices are never merged: each is
// something that started to wait. The tray is redrawn at most once per delivery.
class PendingEvents {
public:
    struct Batch {
        std::vector<FaceEvent> events;
        bool tray_refresh = false;
    };

    void add_agent_event(PageAgentEvent event);
    void add_notice(FaceEvent notice);
    void ask_tray_refresh() { tray_refresh_ = true; }

    bool empty() const { return events_.empty() && !tray_refresh_; }
    // How many events wait, and how many bytes of data they hold.
    std::size_t count() const { return events_.size(); }
    std::size_t bytes() const { return bytes_; }
    // Whether an agent event of this name waits already, so that adding one does not grow the
    // queue.
    bool holds_agent_event(const QString& name) const;

    // Everything gathered, in order; the queue is empty afterwards.
    Batch take();

private:
    std::vector<FaceEvent> events_;
    std::size_t bytes_ = 0;
    bool tray_refresh_ = false;
};

} // namespace harlune
