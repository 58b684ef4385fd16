#include "organization.h"

namespace harlune::console {

namespace {

using json = nlohmann::json;

constexpr std::int64_t kDay = 24 * 60 * 60;
constexpr std::int64_t kAuditDays = 14;
constexpr std::size_t kLongestCohort = 80;

constexpr std::string_view kRoleOrder[] = {"owner", "admin", "approver", "member", "viewer"};

bool said_yes(std::string_view word) {
    return word == "accepted" || word == "paused";
}

json waiting_for(std::string_view code, bool you_can_fix, std::string_view path,
                 std::string_view message) {
    return {{"state", code == "no_notice" ? "no_notice" : "waiting"},
            {"waiting_for",
             {{"code", code}, {"you_can_fix", you_can_fix}, {"path", path}, {"message", message}}}};
}

json ai_record(const Person& person, const Organization& org) {
    return {{"held", org.ai.held},
            {"is_owner", has_role(person, "owner")},
            {"version", org.ai.version},
            {"providers", org.ai.providers},
            {"categories", org.ai.categories}};
}

std::string_view trim_view(std::string_view text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) {
        return {};
    }
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

} // namespace

std::string answer_word(const Person& person, const Organization& org) {
    if (!person.answer || !org.notice || person.answer->notice_version != org.notice->version) {
        return "pending";
    }
    return person.answer->word;
}

std::vector<std::string> session_words(const Person& person, const Organization& org) {
    std::vector<std::string> words{org.locked ? "locked" : "open"};
    for (const std::string_view role : kRoleOrder) {
        if (has_role(person, role)) {
            words.emplace_back(role);
        }
    }
    if (person.staff) {
        words.emplace_back("staff");
    }
    if (org.hq) {
        words.emplace_back("hq");
    }
    return words;
}

std::optional<std::int64_t> audit_day(const Organization& org, std::int64_t now) {
    if (!org.locked || !org.audit_started) {
        return std::nullopt;
    }
    const std::int64_t elapsed = now > *org.audit_started ? now - *org.audit_started : 0;
    return elapsed / kDay + 1;
}

json journey(const Organization& org, std::int64_t now) {
    const auto day = audit_day(org, now);
    std::string_view state = "production";
    if (org.locked) {
        state = org.kickoff_asked ? "observation" : "qualification";
    }
    return {{"door", org.audit_started ? "transformation" : "platform"},
            {"state", state},
            {"locked", org.locked},
            {"audit_day", day ? json(*day) : json(nullptr)},
            {"audit_days", kAuditDays},
            {"kickoff_asked", org.kickoff_asked}};
}

json consent_record(const Person& person, const Organization& org, std::int64_t now) {
    const std::string word = answer_word(person, org);
    const bool counts = word != "pending";
    return {
        {"consent", word},
        {"notice_version", org.notice ? json(org.notice->version) : json(nullptr)},
        {"notice_title", org.notice ? json(org.notice->title) : json(nullptr)},
        {"notice_body", org.notice ? json(org.notice->body) : json(nullptr)},
        {"needs_cohort", org.notice && org.notice->needs_cohort},
        {"cohort", counts && person.answer->cohort ? json(*person.answer->cohort) : json(nullptr)},
        {"org_name", org.name},
        {"person_name", person.name},
        {"person_id", person.id},
        {"org_id", org.id},
        {"language", person.lang},
        {"journey", journey(org, now)}};
}

json needs_you_record(const Person& person, const Organization& org) {
    return {{"inbox", person.counts.inbox},
            {"sign_in_codes", person.counts.sign_in_codes},
            {"approvals", person.counts.approvals},
            {"tasks_done", person.counts.tasks_done},
            {"roles", person.roles},
            {"platform_admin", person.staff},
            {"hq_org", org.hq}};
}

namespace {

// The answers of other servers, which this console's own rules never give.
std::optional<json> answer_of_another_server(std::string_view word, bool fixer) {
    if (word == "not_synced") {
        return json{{"state", "not_synced"}};
    }
    if (word == "no_notice_unnamed") {
        return json{{"state", "no_notice"}};
    }
    if (word == "audit_not_confirmed") {
        return waiting_for("audit_not_confirmed", fixer, "/onboarding",
                           "the audit is not confirmed yet");
    }
    if (word == "unknown") {
        return waiting_for("billing_hold", fixer, "/billing", "the organization's plan is on hold");
    }
    return std::nullopt;
}

} // namespace

bool is_watch_answer(std::string_view word) {
    return word.empty() || answer_of_another_server(word, false).has_value();
}

std::optional<json> watch_wait(const Person& person, const Organization& org,
                               const std::vector<std::string>& other_computers) {
    const bool fixer = is_admin(person);
    if (auto other = answer_of_another_server(org.watch_answer, fixer)) {
        return other;
    }
    if (!org.notice) {
        return waiting_for("no_notice", fixer, "/onboarding",
                           "the privacy notice is not published yet");
    }
    if (!said_yes(answer_word(person, org))) {
        return json{{"state", "needs_notice"},
                    {"notice_version", org.notice->version},
                    {"notice_title", org.notice->title},
                    {"notice_body", org.notice->body},
                    {"needs_cohort", org.notice->needs_cohort},
                    {"other_computers", other_computers}};
    }
    if (org.ai.held && has_role(person, "owner")) {
        return json{{"state", "ai_notice"}, {"ai", ai_record(person, org)}};
    }
    if (!org.dpa_accepted) {
        return waiting_for("dpa", fixer, "/onboarding",
                           "the data processing agreement is not accepted yet");
    }
    if (person.recording_stopped) {
        return waiting_for("stopped", fixer, "/computers",
                           "an admin stopped recording for this person");
    }
    return std::nullopt;
}

std::optional<std::string> off_reason(const Person& person, const Organization& org) {
    if (!org.notice || !org.dpa_accepted) {
        return "no_config";
    }
    const std::string word = answer_word(person, org);
    if (word == "pending") {
        const bool earlier_yes = person.answer && said_yes(person.answer->word);
        return earlier_yes ? "notice_outdated" : "participation_pending";
    }
    if (word != "accepted") {
        return "participation_" + word;
    }
    if (person.recording_stopped) {
        return "recording_disabled";
    }
    return std::nullopt;
}

bool is_version(const json& value) {
    return value.is_string() || value.is_number_integer();
}

bool version_matches(const json& given, std::int64_t version) {
    if (given.is_number_integer()) {
        return given.get<std::int64_t>() == version;
    }
    return given.is_string() && given.get<std::string>() == std::to_string(version);
}

std::optional<std::string> clean_cohort(const std::string& text) {
    std::string_view kept = trim_view(text);
    if (kept.empty()) {
        return std::nullopt;
    }
    std::size_t characters = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const auto byte = static_cast<unsigned char>(kept[i]);
        if ((byte & 0xC0U) != 0x80U && characters++ == kLongestCohort) {
            kept = kept.substr(0, i);
            break;
        }
    }
    return std::string(kept);
}

std::optional<Refused> decide(Person& person, const Organization& org, bool accept,
                              const json& notice_version, std::optional<std::string> cohort) {
    if (!accept) {
        const bool earlier_yes = person.answer && said_yes(person.answer->word);
        const std::int64_t version = org.notice ? org.notice->version : 0;
        person.answer = Answer{earlier_yes ? "withdrawn" : "declined", version, std::nullopt};
        return std::nullopt;
    }
    if (!org.notice) {
        return Refused{409, "no notice is published"};
    }
    if (!version_matches(notice_version, org.notice->version)) {
        return Refused{409, "the notice changed: read it again"};
    }
    person.answer = Answer{"accepted", org.notice->version, std::move(cohort)};
    return std::nullopt;
}

json watch_start(Person& person, Organization& org, const json& notice_version,
                 std::optional<std::string> cohort, const json& disclosure_version,
                 const std::vector<std::string>& other_computers) {
    if (org.notice && version_matches(notice_version, org.notice->version)) {
        person.answer = Answer{"accepted", org.notice->version, std::move(cohort)};
    }
    if (org.ai.held && has_role(person, "owner") &&
        version_matches(disclosure_version, org.ai.version)) {
        org.ai.held = false;
    }
    if (auto wait = watch_wait(person, org, other_computers)) {
        return {{"watch", std::move(*wait)}};
    }
    if (person.answer->word == "paused") {
        person.answer->word = "accepted";
    }
    return {{"watch", nullptr}};
}

void pause_participation(Person& person, const Organization& org) {
    if (answer_word(person, org) == "accepted") {
        person.answer->word = "paused";
    }
}

void withdraw_participation(Person& person, const Organization& org) {
    if (said_yes(answer_word(person, org))) {
        person.answer->word = "withdrawn";
        person.answer->cohort.reset();
    }
}

void publish_notice(Organization& org, std::string title, std::string body, bool needs_cohort) {
    org.notice_versions += 1;
    org.notice = Notice{org.notice_versions, std::move(title), std::move(body), needs_cohort};
}

void withdraw_notice(Organization& org) {
    org.notice.reset();
}

void hold_ai_notice(Organization& org, std::vector<std::string> providers,
                    std::vector<std::string> categories) {
    org.ai.version += 1;
    org.ai.held = true;
    if (!providers.empty()) {
        org.ai.providers = std::move(providers);
    }
    if (!categories.empty()) {
        org.ai.categories = std::move(categories);
    }
}

void lock_audit(Organization& org, std::int64_t now) {
    if (!org.locked) {
        // A new audit asks for the kick-off again.
        org.locked = true;
        org.audit_started = now;
        org.kickoff_asked = false;
    }
}

void open_audit(Organization& org) {
    org.locked = false;
}

void submit_onboarding(Organization& org) {
    org.dpa_accepted = true;
    org.kickoff_asked = true;
    if (!org.notice) {
        publish_notice(org, org.name + " audit notice",
                       org.name +
                           " is mapping how its work is done, with Harlune, for 14 days.\n"
                           "If you say yes, Harlune records your work on this computer: which "
                           "app and window you use, what you click, the text you type and what "
                           "is on screen.\n"
                           "Password fields, payment card numbers and password managers are "
                           "never recorded. What is kept is deleted after 90 days.",
                       true);
    }
}

} // namespace harlune::console
