#include "tray/agent_event_handler.h"

#include "core/agent_state.h"
#include "core/host_events.h"
#include "core/language_in_force.h"
#include "platform/desktop_notifier.h"
#include "tray/notices.h"

namespace harlune {

AgentEventHandler agent_event_handler(std::shared_ptr<Guarded<SharedRecord>> shared,
                                      std::shared_ptr<EventSink> sink) {
    return [shared = std::move(shared), sink = std::move(sink)](const AgentEvent& event) {
        const std::optional<NeedsChange> change = apply_agent_event(*shared, event);
        // The language is read after the record's lock was let go, never under it.
        const std::optional<Notice> notice =
            change ? choose_notice(*change, current_lang(*shared)) : std::nullopt;
        const QByteArray data = QByteArray::fromStdString(
            event.data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        sink->with([&](HostEvents* events) {
            if (events != nullptr) {
                if (notice) {
                    if (!change->muted) {
                        platform::show_desktop_notice(
                            notice->title, notice->body,
                            [events](const QString& title, const QString& body) {
                                emit events->trayMessage(title, body);
                            });
                    }
                    emit events->needsYouNotice(notice->path);
                }
                emit events->agentEvent(event.name, data);
                emit events->trayRefreshRequested();
            }
        });
    };
}

} // namespace harlune
