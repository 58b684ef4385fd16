#include "api_routes.h"

#include "organization.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <array>
#include <optional>
#include <variant>

namespace harlune::console {

namespace {

using json = nlohmann::json;

constexpr std::size_t kLongestComputerName = 80;
constexpr int kComputerTokenBytes = 32;

// Who a call is for, from its bearer token.
struct Caller {
    Computer* computer = nullptr;
    Person* person = nullptr;
    Organization* org = nullptr;
};

std::optional<json> body_object(const Request& request) {
    const json body = json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        return std::nullopt;
    }
    return body;
}

// An optional field: absent and null are the same.
const json& field(const json& body, const char* key) {
    static const json none;
    const auto found = body.find(key);
    return found == body.end() ? none : *found;
}

std::string computer_name(const json& body) {
    const json& given = field(body, "computer");
    std::string name = given.is_string() ? given.get<std::string>() : std::string();
    QString text = QString::fromStdString(name).simplified();
    if (text.isEmpty()) {
        return "Unnamed computer";
    }
    auto keep = static_cast<qsizetype>(kLongestComputerName);
    if (text.size() > keep) {
        // Never half of a character made of two UTF-16 units.
        if (text.at(keep - 1).isHighSurrogate()) {
            keep -= 1;
        }
        text.truncate(keep);
    }
    return text.toStdString();
}

bool is_six_digits(const std::string& text) {
    return text.size() == 6 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The one-time secret inside what a person pasted: an invitation link, a bare token, a code,
// or a command line ending in one.
std::optional<std::pair<SecretKind, std::string>> secret_in(const std::string& pasted) {
    const QString text = QString::fromStdString(pasted).trimmed();
    static const QRegularExpression join(
        QStringLiteral("^https?://[^\\s]*/join/(hl_inv_[A-Za-z0-9_-]{16,128})/*(?:[?#].*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression command(
        QStringLiteral("harlune-agent(?:\\.exe)?[\"']?\\s+enrol\\s+(\\S+)$"),
        QRegularExpression::CaseInsensitiveOption);
    QString secret = text;
    if (const auto found = join.match(text); found.hasMatch()) {
        secret = found.captured(1);
    } else if (const auto line = command.match(text); line.hasMatch()) {
        secret = line.captured(1);
    }
    const std::string word = secret.toStdString();
    if (word.starts_with(kInvitationPrefix)) {
        return std::pair{SecretKind::Invitation, word};
    }
    if (word.starts_with(kConnectTokenPrefix)) {
        return std::pair{SecretKind::ConnectToken, word};
    }
    if (is_six_digits(word)) {
        return std::pair{SecretKind::EnrolCode, word};
    }
    return std::nullopt;
}

Response connect_computer(Console& console, SecretKind kind, const std::string& secret,
                          const json& body) {
    ConsoleState& state = console.state();
    const auto redeemed = state.secrets.redeem(kind, secret, console.now());
    if (const auto* refusal = std::get_if<Refusal>(&redeemed)) {
        return error_response(403, refusal_text(kind, *refusal));
    }
    const Grant& grant = std::get<Grant>(redeemed);
    const Person* person = state.person(grant.person_id);
    if (person == nullptr || person->org_id != grant.org_id) {
        return error_response(403, refusal_text(kind, Refusal::Unknown));
    }
    const std::string token = "hl_cmp_" + random_text(kComputerTokenBytes);
    state.computers_made += 1;
    Computer computer{"cmp_" + std::to_string(state.computers_made),
                      computer_name(body),
                      grant.person_id,
                      grant.org_id,
                      digest(token),
                      false};
    state.computers.push_back(computer);
    return json_response(200, {{"token", token},
                               {"computer_id", computer.id},
                               {"computer", computer.name},
                               {"dashboard_url", console.base()},
                               {"person_id", computer.person_id},
                               {"org_id", computer.org_id}});
}

Response enrol(Console& console, const json& body) {
    const json& secret = field(body, "secret");
    if (!secret.is_string() || secret.get<std::string>().empty()) {
        return error_response(400, "secret is missing");
    }
    const std::string text = secret.get<std::string>();
    const SecretKind kind = is_six_digits(text) ? SecretKind::EnrolCode : SecretKind::ConnectToken;
    return connect_computer(console, kind, text, body);
}

Response connect(Console& console, const json& body) {
    const json& link = field(body, "link");
    if (!link.is_string() || link.get<std::string>().empty()) {
        return error_response(400, "link is missing");
    }
    const auto secret = secret_in(link.get<std::string>());
    if (!secret) {
        return error_response(400, "this is not a Harlune invitation link or code");
    }
    return connect_computer(console, secret->first, secret->second, body);
}

// The person's other connected computers: a yes given here moves from them.
std::vector<std::string> other_computers(Console& console, const Caller& caller) {
    std::vector<std::string> names;
    for (const Computer& computer : console.state().computers) {
        if (computer.person_id == caller.person->id && computer.id != caller.computer->id &&
            !computer.revoked) {
            names.push_back(computer.name);
        }
    }
    return names;
}

json status_record(Console& console, const Caller& caller) {
    const auto reason = off_reason(*caller.person, *caller.org);
    const auto wait = watch_wait(*caller.person, *caller.org, other_computers(console, caller));
    return {{"computer_id", caller.computer->id},
            {"computer", caller.computer->name},
            {"person_id", caller.person->id},
            {"org_id", caller.org->id},
            {"org_name", caller.org->name},
            {"dashboard_url", console.base()},
            {"off_reason", reason ? json(*reason) : json(nullptr)},
            {"ai_paused", caller.org->ai.held},
            {"watch", wait ? *wait : json(nullptr)},
            {"server_time", console.now()}};
}

// The optional fields of decide and watch_start, checked.
std::variant<std::optional<std::string>, Refused> cohort_of(const json& body) {
    const json& cohort = field(body, "cohort");
    if (cohort.is_null()) {
        return std::optional<std::string>();
    }
    if (!cohort.is_string()) {
        return Refused{400, "cohort must be text"};
    }
    return clean_cohort(cohort.get<std::string>());
}

std::optional<Refused> check_version(const json& body, const char* key) {
    const json& value = field(body, key);
    if (!value.is_null() && !is_version(value)) {
        return Refused{400, std::string(key) + " must be text or a number"};
    }
    return std::nullopt;
}

Response decide_call(Console& console, const Caller& caller, const json& body) {
    const json& accept = field(body, "accept");
    if (!accept.is_boolean()) {
        return error_response(400, "accept must be true or false");
    }
    if (const auto bad = check_version(body, "notice_version")) {
        return error_response(bad->status, bad->text);
    }
    auto cohort = cohort_of(body);
    if (const auto* bad = std::get_if<Refused>(&cohort)) {
        return error_response(bad->status, bad->text);
    }
    if (const auto refused =
            decide(*caller.person, *caller.org, accept.get<bool>(), field(body, "notice_version"),
                   std::get<std::optional<std::string>>(std::move(cohort)))) {
        return error_response(refused->status, refused->text);
    }
    return json_response(200, consent_record(*caller.person, *caller.org, console.now()));
}

Response watch_start_call(Console& console, const Caller& caller, const json& body) {
    for (const char* key : {"notice_version", "disclosure_version"}) {
        if (const auto bad = check_version(body, key)) {
            return error_response(bad->status, bad->text);
        }
    }
    auto cohort = cohort_of(body);
    if (const auto* bad = std::get_if<Refused>(&cohort)) {
        return error_response(bad->status, bad->text);
    }
    return json_response(
        200, watch_start(*caller.person, *caller.org, field(body, "notice_version"),
                         std::get<std::optional<std::string>>(std::move(cohort)),
                         field(body, "disclosure_version"), other_computers(console, caller)));
}

std::optional<Caller> caller_of(Console& console, const Request& request) {
    ConsoleState& state = console.state();
    Caller caller;
    caller.computer = state.computer_by_token(request.bearer());
    if (caller.computer == nullptr) {
        return std::nullopt;
    }
    caller.person = state.person(caller.computer->person_id);
    caller.org = state.org(caller.computer->org_id);
    if (caller.person == nullptr || caller.org == nullptr) {
        return std::nullopt;
    }
    return caller;
}

Response ping(Console&, const Caller&, const json&) {
    return json_response(200, {{"ok", true}});
}

Response enrol_call(Console& console, const Caller&, const json& body) {
    return enrol(console, body);
}

Response connect_call(Console& console, const Caller&, const json& body) {
    return connect(console, body);
}

Response status_call(Console& console, const Caller& caller, const json&) {
    return json_response(200, status_record(console, caller));
}

Response consent_call(Console& console, const Caller& caller, const json&) {
    return json_response(200, consent_record(*caller.person, *caller.org, console.now()));
}

Response needs_you_call(Console&, const Caller& caller, const json&) {
    return json_response(200, needs_you_record(*caller.person, *caller.org));
}

Response watch_call(Console& console, const Caller& caller, const json& body) {
    return watch_start_call(console, caller, body);
}

Response leave_call(Console&, const Caller& caller, const json&) {
    caller.computer->revoked = true;
    return json_response(200, json::object());
}

struct Call {
    std::string_view name;
    std::string_view method;
    // Made for a connected computer: needs its bearer token.
    bool for_computer;
    Response (*run)(Console&, const Caller&, const json&);
};

constexpr std::array<Call, 9> kCalls{{
    {"ping", "GET", false, ping},
    {"enrol", "POST", false, enrol_call},
    {"connect", "POST", false, connect_call},
    {"status", "GET", true, status_call},
    {"consent", "GET", true, consent_call},
    {"needs_you", "GET", true, needs_you_call},
    {"decide", "POST", true, decide_call},
    {"watch_start", "POST", true, watch_call},
    {"leave", "POST", true, leave_call},
}};

} // namespace

Response api_route(Console& console, const Request& request, std::string_view name) {
    const auto call = std::find_if(kCalls.begin(), kCalls.end(),
                                   [name](const Call& known) { return known.name == name; });
    if (call == kCalls.end()) {
        return error_response(404, "no such API call");
    }
    if (request.method != call->method) {
        return error_response(405, "this API call needs " + std::string(call->method));
    }
    Caller caller;
    if (call->for_computer) {
        const auto found = caller_of(console, request);
        if (!found) {
            return error_response(401, "this computer is not connected");
        }
        caller = *found;
    }
    json body = json::object();
    if (call->method == "POST") {
        auto given = body_object(request);
        if (!given) {
            return error_response(400, "the request body is not a JSON object");
        }
        body = std::move(*given);
    }
    return call->run(console, caller, body);
}

} // namespace harlune::console
