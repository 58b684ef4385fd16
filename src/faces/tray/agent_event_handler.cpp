#include "tray/agent_event_handler.h"

#include "core/agent_state.h"
#include "core/language_in_force.h"
#include "platform/desktop_notifier.h"
#include "tray/notices.h"

namespace harlune {

namespace {

PageAgentEvent::Standing standing_of(const AgentEvent& event, const AppliedEvent& applied) {
    if (event.name != QLatin1String("status")) {
        return PageAgentEvent::Standing::No;
    }
    return applied.unreadable_status ? PageAgentEvent::Standing::Unreadable
                                     : PageAgentEvent::Standing::Readable;
}

} // namespace

AgentEventHandler agent_event_handler(std::shared_ptr<Guarded<SharedRecord>> shared,
                                      std::shared_ptr<EventQueue> queue) {
    return [shared = std::move(shared), queue = std::move(queue)](const AgentEvent& event) {
        const AppliedEvent applied = apply_agent_event(*shared, event);
        const std::optional<NeedsChange>& change = applied.needs;
        // The language is read after the record's lock was let go, never under it.
        const std::optional<Notice> notice =
            change ? choose_notice(*change, current_lang(*shared)) : std::nullopt;
        if (notice) {
            if (!change->muted) {
                platform::show_desktop_notice(notice->title, notice->body,
                                              [&queue](const QString& title, const QString& body) {
                                                  queue->push_notice(TrayMessageEvent{title, body});
                                              });
            }
            queue->push_notice(NeedsYouNoticeEvent{notice->path});
        }
        queue->push_agent_event(
            PageAgentEvent{event.name,
                           QByteArray::fromStdString(event.data.dump(
                               -1, ' ', false, nlohmann::json::error_handler_t::replace)),
                           standing_of(event, applied)});
        queue->ask_tray_refresh();
    };
}

} // namespace harlune
