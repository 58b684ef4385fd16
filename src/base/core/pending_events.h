#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <variant>
#include <vector>

namespace harlune {

// An event of the agent for the page: its name and its data as compact JSON.
struct PageAgentEvent {
    // Whether an event tells only where something stands now (a status), so that a later one of
    // its name may stand for it, and whether the host could read that record.
    enum class Standing { No, Readable, Unreadable };

    QString name;
    QByteArray data;
    Standing standing = Standing::No;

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

// What the agent's events have for the faces on the UI thread, gathered between two deliveries,
// in the order they came. Only a record of where something stands now is merged: a status that
// follows a waiting status of the same name takes its place, unless the host could not read it
// and could read the one waiting, so an unreadable record never hides a readable one before it.
// Every other event (counts, ready, agent_down, links, names the host does not know) and every
// notice is something that happened, and is delivered, each one. The tray is redrawn at most
// once per delivery.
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
    // Whether adding this event would not grow the queue: it merges with the last one waiting.
    bool merges(const PageAgentEvent& event) const;

    // Everything gathered, in order; the queue is empty afterwards.
    Batch take();

private:
    std::vector<FaceEvent> events_;
    std::size_t bytes_ = 0;
    bool tray_refresh_ = false;
};

} // namespace harlune
