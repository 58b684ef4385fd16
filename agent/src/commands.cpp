#include "commands.h"

#include "doctor.h"
#include "server.h"

#include <QElapsedTimer>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace harlune::agent {

namespace {

using json = nlohmann::json;
using Handler = void (*)(Agent&, const json&, const Respond&);

constexpr std::int64_t kHour = 60 * 60;
constexpr std::int64_t kDay = 24 * kHour;
constexpr std::uint64_t kCapturedByDefault = 50;
constexpr std::size_t kLongestShownName = 80;

// A named argument; absent and null are the same.
const json* field(const json& args, const char* key) {
    if (!args.is_object()) {
        return nullptr;
    }
    const auto found = args.find(key);
    return found == args.end() || found->is_null() ? nullptr : &*found;
}

Outcome bad_arguments(std::string_view command, std::string_view what) {
    return Outcome::failure(FailureKind::Unknown, std::string(command) + ": " + std::string(what));
}

// Notice and disclosure versions are whatever the server numbered them with.
bool is_version(const json* value) {
    return value == nullptr || value->is_string() || value->is_number();
}

bool is_text(const json* value) {
    return value == nullptr || value->is_string();
}

// The body of a request: the arguments that were given, and nothing for those that were not.
json given_only(std::initializer_list<std::pair<const char*, const json*>> arguments) {
    json body = json::object();
    for (const auto& [key, value] : arguments) {
        if (value != nullptr) {
            body[key] = *value;
        }
    }
    return body;
}

std::string trimmed(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) {
        return {};
    }
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// On this system nothing needs the person's leave before the agent may run.
json permission_state() {
    return {{"needed", false}, {"granted", true}};
}

bool refuse_unless_enrolled(const Agent& agent, const Respond& respond) {
    if (agent.enrolled()) {
        return false;
    }
    respond(Outcome::failure(not_connected()));
    return true;
}

void hello(Agent&, const json&, const Respond& respond) {
    respond(Outcome::success({{"name", "harlune-agent"}, {"version", HARLUNE_AGENT_VERSION}}));
}

void status(Agent& agent, const json&, const Respond& respond) {
    respond(Outcome::success(agent.status()));
}

// `key` names the argument, `sent_as` the field the server reads it from.
void connect_with(Agent& agent, ServerCall call, std::string_view command, const json* given,
                  const char* key, const char* sent_as, const Respond& respond) {
    if (given == nullptr || !given->is_string()) {
        respond(bad_arguments(command, std::string("needs ") + key + " as text"));
        return;
    }
    const std::string text = trimmed(given->get<std::string>());
    if (text.empty()) {
        respond(Outcome::failure(FailureKind::Refused,
                                 "an empty " + std::string(key) + " is not accepted"));
        return;
    }
    agent.enrol(call, {{sent_as, text}}, respond);
}

void enrol(Agent& agent, const json& args, const Respond& respond) {
    connect_with(agent, ServerCall::Enrol, "enrol", field(args, "secret"), "secret", "secret",
                 respond);
}

void connect_text(Agent& agent, const json& args, const Respond& respond) {
    connect_with(agent, ServerCall::ConnectLink, "connect_text", field(args, "text"), "text",
                 "link", respond);
}

void consent(Agent& agent, const json&, const Respond& respond) {
    if (!agent.enrolled()) {
        // No organisation, so nobody has asked anything yet.
        respond(Outcome::success(
            {{"consent", "none"}, {"notice_version", nullptr}, {"needs_cohort", false}}));
        return;
    }
    agent.exchange(ServerCall::Consent, json::object(), respond);
}

void decide(Agent& agent, const json& args, const Respond& respond) {
    const json* accept = field(args, "accept");
    const json* notice_version = field(args, "notice_version");
    const json* cohort = field(args, "cohort");
    if (accept == nullptr || !accept->is_boolean() || !is_version(notice_version) ||
        !is_text(cohort)) {
        respond(bad_arguments("decide", "needs accept (true or false), and optionally "
                                        "notice_version and cohort"));
        return;
    }
    if (refuse_unless_enrolled(agent, respond)) {
        return;
    }
    const bool yes = accept->get<bool>();
    json body = given_only({{"notice_version", notice_version}, {"cohort", cohort}});
    body["accept"] = yes;
    agent.exchange(ServerCall::Decide, body, [&agent, yes, respond](Outcome outcome) {
        if (outcome.ok() && !yes) {
            const Outcome stopped = agent.change_recording(
                [](Recording& recording) { return recording.turn_off("participation_declined"); });
            if (!stopped.ok()) {
                respond(stopped);
                return;
            }
        }
        if (outcome.ok()) {
            agent.sync();
        }
        respond(std::move(outcome));
    });
}

void watch_start(Agent& agent, const json& args, const Respond& respond) {
    const json* notice_version = field(args, "notice_version");
    const json* cohort = field(args, "cohort");
    const json* disclosure_version = field(args, "disclosure_version");
    if (!is_version(notice_version) || !is_text(cohort) || !is_version(disclosure_version)) {
        respond(bad_arguments("watch_start", "notice_version, cohort and disclosure_version "
                                             "are optional texts"));
        return;
    }
    if (refuse_unless_enrolled(agent, respond)) {
        return;
    }
    const json body = given_only({{"notice_version", notice_version},
                                  {"cohort", cohort},
                                  {"disclosure_version", disclosure_version}});
    agent.exchange(ServerCall::WatchStart, body, [&agent, respond](Outcome outcome) {
        if (!outcome.ok()) {
            respond(std::move(outcome));
            return;
        }
        // A watch record says what starting still waits for; without one the server said yes.
        const json& answer = outcome.value();
        json watch = answer.is_object() ? answer.value("watch", json(nullptr)) : json(nullptr);
        if (watch.is_null()) {
            const Outcome started =
                agent.change_recording([](Recording& recording) { return recording.turn_on(); });
            if (!started.ok()) {
                respond(started);
                return;
            }
        }
        agent.sync();
        respond(
            Outcome::success({{"watch", std::move(watch)}, {"permission", permission_state()}}));
    });
}

void pause(Agent& agent, const json&, const Respond& respond) {
    if (!refuse_unless_enrolled(agent, respond)) {
        respond(agent.change_recording([](Recording& recording) { return recording.pause(); }));
    }
}

void resume(Agent& agent, const json&, const Respond& respond) {
    if (!refuse_unless_enrolled(agent, respond)) {
        respond(agent.change_recording([](Recording& recording) { return recording.resume(); }));
    }
}

void snooze_1h(Agent& agent, const json&, const Respond& respond) {
    if (!refuse_unless_enrolled(agent, respond)) {
        const std::int64_t now = agent.now();
        respond(agent.change_recording(
            [now](Recording& recording) { return recording.snooze(now, kHour); }));
    }
}

void personal_1h(Agent& agent, const json&, const Respond& respond) {
    if (!refuse_unless_enrolled(agent, respond)) {
        respond(agent.mark_personal(kHour));
    }
}

void personal_24h(Agent& agent, const json&, const Respond& respond) {
    if (!refuse_unless_enrolled(agent, respond)) {
        respond(agent.mark_personal(kDay));
    }
}

void leave(Agent& agent, const json&, const Respond& respond) {
    if (refuse_unless_enrolled(agent, respond)) {
        return;
    }
    agent.exchange(ServerCall::Leave, json::object(), [&agent, respond](Outcome outcome) {
        if (!outcome.ok()) {
            respond(std::move(outcome));
            return;
        }
        if (const auto failure = agent.forget_connection()) {
            respond(Outcome::failure(*failure));
            return;
        }
        respond(Outcome::success(agent.status()));
    });
}

void watching_today(Agent& agent, const json&, const Respond& respond) {
    respond(Outcome::success(agent.activity().today(agent.now())));
}

void needs_you(Agent& agent, const json&, const Respond& respond) {
    if (!agent.enrolled()) {
        respond(Outcome::success(no_counts()));
        return;
    }
    agent.exchange(ServerCall::NeedsYou, json::object(), [&agent, respond](Outcome outcome) {
        if (outcome.ok() && outcome.value().is_object()) {
            agent.set_counts(outcome.value());
        }
        respond(std::move(outcome));
    });
}

void captured(Agent& agent, const json& args, const Respond& respond) {
    const json* limit = field(args, "limit");
    if (limit != nullptr && !limit->is_number_unsigned()) {
        respond(bad_arguments("captured", "limit must be a whole number of at least 0"));
        return;
    }
    const std::uint64_t count = limit ? limit->get<std::uint64_t>() : kCapturedByDefault;
    respond(Outcome::success(agent.activity().latest(static_cast<std::size_t>(count))));
}

void doctor(Agent& agent, const json& args, const Respond& respond) {
    const json* online = field(args, "online");
    if (online != nullptr && !online->is_boolean()) {
        respond(bad_arguments("doctor", "online must be true or false"));
        return;
    }
    json checks = local_checks(agent);
    if (online == nullptr || !online->get<bool>()) {
        respond(Outcome::success(doctor_report(std::move(checks))));
        return;
    }
    QElapsedTimer answered;
    answered.start();
    agent.exchange(ServerCall::Reach, json::object(),
                   [checks = std::move(checks), respond, answered](const Outcome& outcome) mutable {
                       checks.push_back(reach_check(outcome, answered.elapsed()));
                       respond(Outcome::success(doctor_report(std::move(checks))));
                   });
}

void permission_request(Agent&, const json&, const Respond& respond) {
    respond(Outcome::success({{"granted", permission_state().at("granted")}}));
}

void permission(Agent&, const json&, const Respond& respond) {
    respond(Outcome::success(permission_state()));
}

constexpr std::array<std::pair<std::string_view, Handler>, 19> kCommands{{
    {"hello", hello},
    {"status", status},
    {"enrol", enrol},
    {"connect_text", connect_text},
    {"consent", consent},
    {"decide", decide},
    {"watch_start", watch_start},
    {"pause", pause},
    {"resume", resume},
    {"snooze_1h", snooze_1h},
    {"personal_1h", personal_1h},
    {"personal_24h", personal_24h},
    {"leave", leave},
    {"watching_today", watching_today},
    {"needs_you", needs_you},
    {"captured", captured},
    {"doctor", doctor},
    {"permission_request", permission_request},
    {"permission", permission},
}};

} // namespace

void run_command(Agent& agent, std::string_view name, const json& args, const Respond& respond) {
    // A snooze that ran out while nothing woke the agent ends before anything reads the state.
    agent.catch_up();
    for (const auto& [known, handler] : kCommands) {
        if (known == name) {
            if (!args.is_null() && !args.is_object()) {
                respond(bad_arguments(name, "the arguments must be an object"));
                return;
            }
            handler(agent, args, respond);
            return;
        }
    }
    const bool long_name = name.size() > kLongestShownName;
    respond(Outcome::failure(FailureKind::Unknown,
                             "unknown command " + std::string(name.substr(0, kLongestShownName)) +
                                 (long_name ? "…" : "")));
}

} // namespace harlune::agent
