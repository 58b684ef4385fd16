#include "agent.h"

#include "line_io.h"
#include "sync_pace.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace harlune::agent {

namespace {

using json = nlohmann::json;

const QString kConnectionFile = QStringLiteral("agent.json");
const QString kRecordingFile = QStringLiteral("recording.json");

// What recording captures on this computer, said where the person looks.
constexpr const char* kNoObserver =
    "This agent has no screen observer, so nothing is captured on this computer.";
constexpr const char* kFrontObserver =
    "Harlune notes the name and title of the window in front while recording is on; never "
    "keystrokes or what the window shows.";

// How often the window in front is looked at while recording.
constexpr std::chrono::milliseconds kLookEvery{2000};

// Timers are re-armed at least this often, so a long pause never needs an interval the timer
// cannot hold, and a clock change is noticed.
constexpr std::int64_t kLongestWaitMs = 60 * 60 * 1000;

// The page words the time of the last sync in minutes; kept to the minute, a sync that changes
// nothing else pushes no status.
constexpr std::int64_t kSyncShownTo = 60;

// What the page reads as a computer removed from its organisation.
constexpr const char* kRevoked = "revoked";

} // namespace

json no_counts() {
    return {{"inbox", 0},      {"sign_in_codes", 0},     {"approvals", 0},
            {"tasks_done", 0}, {"roles", json::array()}, {"platform_admin", false},
            {"hq_org", false}};
}

Agent::Agent(AgentSetup setup, Server& server, EventSink& sink, QObject* parent)
    : QObject(parent), setup_(std::move(setup)), server_(server), events_(sink) {
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    connect(&wake_, &QTimer::timeout, this, [this] { catch_up(); });
    connect(&sync_timer_, &QTimer::timeout, this, [this] { sync(); });
    look_timer_.setInterval(kLookEvery);
    connect(&look_timer_, &QTimer::timeout, this, [this] { look(); });
}

void Agent::watch_front(std::unique_ptr<FrontWindowReader> reader) {
    front_reader_ = std::move(reader);
}

void Agent::start() {
    load();
    events_.ready();
    changed();
    follow_server();
}

void Agent::load() {
    std::vector<std::string> notes;
    std::string problem;
    if (const auto record = setup_.home.read_json(kConnectionFile, problem)) {
        connection_ = Connection::from_json(*record, problem);
    }
    if (!problem.empty()) {
        notes.push_back("not connected: " + problem);
        problem.clear();
    }

    if (connection_) {
        recording_ = Recording::recording();
        if (const auto record = setup_.home.read_json(kRecordingFile, problem)) {
            if (auto kept = Recording::from_file(*record)) {
                recording_ = std::move(*kept);
            } else {
                problem = "recording.json is not a recording state";
            }
        }
        if (!problem.empty()) {
            notes.push_back(problem + "; recording starts on");
        }
        if (recording_.expire(now())) {
            save_recording();
        }
        counts_.reset();
    } else {
        recording_ = Recording();
        counts_ = no_counts();
    }
    activity_.load(setup_.home, notes);
    for (const std::string& text : notes) {
        note(text);
    }
}

void Agent::catch_up() {
    if (recording_.expire(now())) {
        save_recording();
        changed();
    } else {
        rearm();
    }
}

json Agent::status() const {
    json capture = recording_.to_status();
    capture["queued"] = activity_.queued();
    if (recording_.records()) {
        capture["message"] = observes() ? kFrontObserver : kNoObserver;
    }
    json status = {
        {"enrolled", enrolled()},      {"running", true},
        {"connected", connected_},     {"dashboard_url", dashboard_url()},
        {"computer", computer_name()}, {"capture", std::move(capture)},
    };
    if (!link_error_.empty()) {
        status["link_error"] = link_error_;
    }
    if (last_sync_) {
        status["last_sync"] = *last_sync_;
    }
    if (org_) {
        status["ai_paused"] = org_->ai_paused;
        if (org_->watch.is_object()) {
            status["watch"] = org_->watch;
        }
    }
    return status;
}

std::string Agent::computer_name() const {
    if (org_ && !org_->computer.empty()) {
        return org_->computer;
    }
    if (connection_ && !connection_->computer.empty()) {
        return connection_->computer;
    }
    return setup_.computer_name.toStdString();
}

std::variant<ServerAddress, Failure> Agent::server_address() const {
    return ServerAddress::parse(connection_ ? QString::fromStdString(connection_->server)
                                            : setup_.enrol_url);
}

json Agent::dashboard_url() const {
    if (connection_ && !connection_->dashboard_url.empty()) {
        return connection_->dashboard_url;
    }
    const auto address = server_address();
    if (const auto* checked = std::get_if<ServerAddress>(&address)) {
        return checked->console();
    }
    return nullptr;
}

Outcome Agent::change_recording(const std::function<bool(Recording&)>& change) {
    Recording next = recording_;
    if (change(next)) {
        if (const auto failure = setup_.home.write_json(kRecordingFile, next.to_file())) {
            return Outcome::failure(*failure);
        }
        recording_ = std::move(next);
        changed();
    }
    return Outcome::success(status());
}

Outcome Agent::mark_personal(std::int64_t seconds) {
    Outcome outcome = activity_.mark_personal(setup_.home, now(), seconds);
    changed();
    return outcome;
}

void Agent::exchange(ServerCall call, const json& body, Completion done) {
    auto address = server_address();
    if (auto* failure = std::get_if<Failure>(&address)) {
        const Outcome outcome = Outcome::failure(std::move(*failure));
        note_link(outcome);
        done(outcome);
        return;
    }
    ServerSession session{std::get<ServerAddress>(std::move(address)),
                          connection_ ? connection_->token : std::string()};
    server_.call(session, call, body, [this, call, done = std::move(done)](Outcome outcome) {
        // A server that stays away fails every sync the same way: said once, until it answers.
        const std::string failure = outcome.ok() ? std::string() : outcome.error().text();
        if (!failure.empty() && failure != last_failure_) {
            note(std::string(call_name(call)) + ": " + failure);
        }
        last_failure_ = failure;
        note_link(outcome);
        done(std::move(outcome));
    });
}

void Agent::enrol(ServerCall call, const json& body, Completion done) {
    auto address = ServerAddress::parse(setup_.enrol_url);
    if (auto* failure = std::get_if<Failure>(&address)) {
        done(Outcome::failure(std::move(*failure)));
        return;
    }
    ServerSession session{std::get<ServerAddress>(std::move(address)), std::string()};
    const std::string server = session.address.text();
    json sent = body;
    sent["computer"] = setup_.computer_name.toStdString();
    server_.call(
        session, call, sent, [this, call, server, done = std::move(done)](Outcome outcome) {
            if (!outcome.ok()) {
                note(std::string(call_name(call)) + ": " + outcome.error().text());
                done(std::move(outcome));
                return;
            }
            std::string problem;
            auto connection = Connection::from_enrolment(outcome.value(), server, problem);
            if (!connection) {
                done(Outcome::failure(FailureKind::Unknown,
                                      "the server's answer is not a connection: " + problem));
                return;
            }
            if (const auto failure = adopt(std::move(*connection))) {
                done(Outcome::failure(*failure));
                return;
            }
            done(Outcome::success(status()));
        });
}

std::optional<Failure> Agent::adopt(Connection connection) {
    if (const auto failure = setup_.home.write_json(kConnectionFile, connection.to_json())) {
        return failure;
    }
    connection_ = std::move(connection);
    recording_ = Recording::recording();
    save_recording();
    counts_.reset();
    connected_ = true;
    link_error_.clear();
    forget_server_view();
    changed();
    follow_server();
    return std::nullopt;
}

std::optional<Failure> Agent::forget_connection() {
    if (const auto failure = setup_.home.remove(kConnectionFile)) {
        return failure;
    }
    // The recording state belongs to the connection that is gone.
    if (const auto failure = setup_.home.remove(kRecordingFile)) {
        note(failure->text());
    }
    connection_.reset();
    recording_ = Recording();
    counts_ = no_counts();
    connected_ = false;
    link_error_.clear();
    forget_server_view();
    changed();
    follow_server();
    return std::nullopt;
}

void Agent::set_counts(json counts) {
    counts_ = std::move(counts);
    changed();
}

void Agent::sync() {
    if (!enrolled() || setup_.settings.sync_every.count() == 0) {
        return;
    }
    if (syncing_) {
        sync_again_ = true;
        return;
    }
    syncing_ = true;
    sync_news_ = false;
    const std::uint64_t generation = generation_;
    exchange(ServerCall::Status, json::object(), [this, generation](Outcome outcome) {
        if (generation != generation_) {
            return;
        }
        if (!outcome.ok()) {
            sync_done();
            return;
        }
        take_org_status(outcome.value());
        exchange(ServerCall::NeedsYou, json::object(), [this, generation](Outcome counts) {
            if (generation != generation_) {
                return;
            }
            if (counts.ok()) {
                sync_news_ = sync_news_ || counts_ != counts.value();
                set_counts(counts.value());
            }
            sync_done();
        });
    });
}

void Agent::sync_done() {
    syncing_ = false;
    pace_syncs();
    if (sync_again_) {
        sync_again_ = false;
        sync();
    }
}

void Agent::pace_syncs() {
    if (!sync_timer_.isActive()) {
        return;
    }
    const auto next = next_sync_wait(sync_wait_, setup_.settings.sync_every, sync_news_);
    if (next != sync_wait_) {
        sync_wait_ = next;
        sync_timer_.start(next);
    }
}

void Agent::take_org_status(const json& answer) {
    std::string problem;
    auto org = OrgStatus::from_answer(answer, problem);
    if (!org) {
        note("status: " + problem);
        return;
    }
    sync_news_ = sync_news_ || !org_ || !(*org_ == *org);
    org_ = std::move(*org);
    const std::int64_t at = now();
    last_sync_ = at - at % kSyncShownTo;
    const Outcome kept =
        change_recording([this](Recording& recording) { return org_->apply(recording); });
    if (!kept.ok()) {
        note("status: " + kept.error().text());
    }
    changed();
}

void Agent::forget_server_view() {
    ++generation_;
    syncing_ = false;
    sync_again_ = false;
    org_.reset();
    last_sync_.reset();
    follow_front();
}

void Agent::follow_server() {
    const auto every = setup_.settings.sync_every;
    if (!enrolled() || every.count() == 0) {
        sync_timer_.stop();
        return;
    }
    sync_wait_ = every;
    sync_timer_.start(every);
    sync();
}

void Agent::note_link(const Outcome& outcome) {
    if (!enrolled()) {
        return;
    }
    connected_ = outcome.ok();
    if (outcome.ok()) {
        link_error_.clear();
    } else {
        // Only the server's refusal of this computer's token says not connected here: a command
        // of a computer without a connection never reaches the server.
        link_error_ = outcome.error().kind == FailureKind::NotConnected ? std::string(kRevoked)
                                                                        : outcome.error().text();
    }
    changed();
}

void Agent::save_recording() {
    // Used where the change happens whatever the disk says (a snooze that ran out has run out);
    // the next start then works it out again from the old file.
    if (const auto failure = setup_.home.write_json(kRecordingFile, recording_.to_file())) {
        note(failure->text());
    }
}

void Agent::changed() {
    events_.status(status());
    if (counts_) {
        events_.needs_you(*counts_);
    }
    rearm();
    follow_front();
}

void Agent::follow_front() {
    // The organisation's word comes with its status: until then this person may not have said
    // yes, whatever the recording kept from the connection says.
    const bool allowed = observes() && recording_.records() && org_.has_value();
    if (!allowed) {
        look_timer_.stop();
        front_.reset();
        return;
    }
    if (!look_timer_.isActive()) {
        look_timer_.start();
    }
}

void Agent::look() {
    auto front = front_reader_->read();
    if (!front || front == front_) {
        return;
    }
    front_ = front;
    json event = {{"app", front->app},
                  {"kind", "focus"},
                  {"window_title", front->title},
                  {"content", json::array()}};
    const Outcome kept = activity_.record(setup_.home, now(), std::move(event));
    if (!kept.ok()) {
        note(kept.error().text());
        return;
    }
    events_.status(status());
}

void Agent::rearm() {
    const auto deadline = recording_.deadline();
    if (!deadline) {
        wake_.stop();
        return;
    }
    const std::int64_t wait_ms =
        std::clamp<std::int64_t>((*deadline - now()) * 1000, 0, kLongestWaitMs);
    wake_.start(std::chrono::milliseconds(wait_ms));
}

} // namespace harlune::agent
