#include "app/agent_events.h"

#include "app/host_events.h"
#include "platform/desktop_notifier.h"
#include "tray/language.h"
#include "tray/notices.h"

namespace harlune {

NeedsChange record_needs_you(SharedRecord& record, const NeedsYou& needs) {
    NeedsChange change;
    change.previous = {record.inbox, record.sign_in_codes, record.approvals, record.tasks_done};
    change.tasks_baseline = record.needs_seen ? record.tasks_done : needs.tasks_done;
    change.current = needs;
    record.needs_seen = true;
    record.inbox = needs.inbox;
    record.sign_in_codes = needs.sign_in_codes;
    record.approvals = needs.approvals;
    record.tasks_done = needs.tasks_done;
    change.muted = record.muted;
    return change;
}

std::optional<NeedsChange> apply_agent_event(Guarded<SharedRecord>& shared,
                                             const AgentEvent& event) {
    if (event.name == QLatin1String("ready")) {
        shared.with([](SharedRecord& record) { record.agent_down = false; });
    } else if (event.name == QLatin1String("agent_down")) {
        shared.with([](SharedRecord& record) { record.agent_down = true; });
    } else if (event.name == QLatin1String("status")) {
        if (auto status = read_status(event.data, event.repeated_in_data)) {
            shared.with([&status](SharedRecord& record) { record.status = std::move(status); });
        }
    } else if (event.name == QLatin1String("needs_you")) {
        if (const auto needs = read_needs_you(event.data, event.repeated_in_data)) {
            return shared.with(
                [&needs](SharedRecord& record) { return record_needs_you(record, *needs); });
        }
    }
    return std::nullopt;
}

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
