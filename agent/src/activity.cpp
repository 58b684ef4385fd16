#include "activity.h"

#include "clock.h"

#include <QDateTime>
#include <QList>

#include <algorithm>
#include <set>
#include <utility>

namespace harlune::agent {

namespace {

using json = nlohmann::json;

const QString kQueueFile = QStringLiteral("queue.jsonl");
const QString kMarksFile = QStringLiteral("personal.json");

std::optional<std::int64_t> time_field(const json& record, const char* key) {
    const auto found = record.find(key);
    if (found == record.end() || !found->is_string()) {
        return std::nullopt;
    }
    return parse_iso(found->get_ref<const std::string&>());
}

} // namespace

void Activity::load(const AgentHome& home, std::vector<std::string>& notes) {
    events_.clear();
    marks_.clear();

    std::string problem;
    if (const auto record = home.read_json(kMarksFile, problem)) {
        const auto list = record->is_object() ? record->find("marks") : record->end();
        if (list != record->end() && list->is_array()) {
            for (const auto& item : *list) {
                const auto from = time_field(item, "from");
                const auto to = time_field(item, "to");
                if (from && to) {
                    marks_.push_back({*from, *to, time_field(item, "marked_at").value_or(*to)});
                }
            }
        } else {
            problem = "personal.json holds no list of marks";
        }
    }
    if (!problem.empty()) {
        notes.push_back(problem);
        problem.clear();
    }

    const auto bytes = home.read(kQueueFile, problem);
    if (!problem.empty()) {
        notes.push_back(problem);
    }
    if (!bytes) {
        return;
    }
    std::size_t unreadable = 0;
    std::size_t personal_events = 0;
    for (const QByteArray& line : bytes->split('\n')) {
        if (line.trimmed().isEmpty()) {
            continue;
        }
        auto record = json::parse(line.begin(), line.end(), nullptr, false);
        const auto ts = record.is_object() ? time_field(record, "ts") : std::nullopt;
        if (!ts) {
            ++unreadable;
            continue;
        }
        Event event{*ts, std::move(record)};
        if (personal(event)) {
            ++personal_events;
            continue;
        }
        events_.push_back(std::move(event));
    }
    if (unreadable > 0) {
        notes.push_back("skipped " + std::to_string(unreadable) +
                        " unreadable lines of queue.jsonl");
    }
    if (personal_events > 0) {
        // Written into the queue after their period was marked: they go now.
        if (const auto failure = home.write(kQueueFile, queue_bytes(events_))) {
            notes.push_back(failure->text());
        }
    }
}

json Activity::latest(std::size_t limit) const {
    json events = json::array();
    for (auto event = events_.rbegin(); event != events_.rend() && events.size() < limit; ++event) {
        events.push_back(event->record);
    }
    return {{"events", std::move(events)}};
}

json Activity::today(std::int64_t now) const {
    const QDate day = QDateTime::fromSecsSinceEpoch(now).date();
    std::size_t steps = 0;
    std::set<std::string> apps;
    for (const Event& event : events_) {
        if (QDateTime::fromSecsSinceEpoch(event.ts).date() != day) {
            continue;
        }
        ++steps;
        const auto app = event.record.find("app");
        if (app != event.record.end() && app->is_string() &&
            !app->get_ref<const std::string&>().empty()) {
            apps.insert(app->get<std::string>());
        }
    }
    return {{"steps", steps}, {"apps", apps.size()}};
}

Outcome Activity::record(const AgentHome& home, std::int64_t now, json event) {
    event["ts"] = iso_utc(now);
    std::vector<Event> events = events_;
    events.push_back({now, std::move(event)});
    if (events.size() > kMaxQueued) {
        events.erase(events.begin(),
                     events.begin() + static_cast<std::ptrdiff_t>(events.size() - kMaxQueued));
    }
    if (const auto failure = home.write(kQueueFile, queue_bytes(events))) {
        return Outcome::failure(*failure);
    }
    events_ = std::move(events);
    return Outcome::success(nullptr);
}

Outcome Activity::mark_personal(const AgentHome& home, std::int64_t now, std::int64_t seconds) {
    std::vector<Mark> marks = marks_;
    marks.push_back({now - seconds, now, now});
    if (const auto failure = home.write_json(kMarksFile, marks_record(marks))) {
        return Outcome::failure(*failure);
    }
    marks_ = std::move(marks);

    const std::size_t before = events_.size();
    std::erase_if(events_, [this](const Event& event) { return personal(event); });
    const std::size_t removed = before - events_.size();
    json answer = {{"from", iso_utc(now - seconds)}, {"to", iso_utc(now)}, {"removed", removed}};
    if (removed > 0) {
        // The saved mark already keeps these events out at the next start, so a queue that
        // cannot be rewritten now is not a failure of the mark.
        if (const auto failure = home.write(kQueueFile, queue_bytes(events_))) {
            answer["note"] = failure->text();
        }
    }
    return Outcome::success(std::move(answer));
}

bool Activity::personal(const Event& event) const {
    return std::any_of(marks_.begin(), marks_.end(), [&](const Mark& mark) {
        return mark.from <= event.ts && event.ts <= mark.to;
    });
}

QByteArray Activity::queue_bytes(const std::vector<Event>& events) {
    QByteArray bytes;
    for (const Event& event : events) {
        const std::string line = event.record.dump(-1, ' ', false, json::error_handler_t::replace);
        bytes.append(line.data(), static_cast<qsizetype>(line.size()));
        bytes.append('\n');
    }
    return bytes;
}

json Activity::marks_record(const std::vector<Mark>& marks) {
    json list = json::array();
    for (const Mark& mark : marks) {
        list.push_back({{"from", iso_utc(mark.from)},
                        {"to", iso_utc(mark.to)},
                        {"marked_at", iso_utc(mark.marked_at)}});
    }
    return {{"marks", std::move(list)}};
}

} // namespace harlune::agent
