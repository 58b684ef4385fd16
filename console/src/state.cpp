#include "state.h"

#include <algorithm>

namespace harlune::console {

namespace {

// The demo's one password, for accounts on a server that listens on this computer only.
constexpr std::string_view kDemoPassword = "demo-password";
constexpr std::int64_t kDay = 24 * 60 * 60;

template <typename List, typename Test>
auto* find_in(List& list, Test test) {
    const auto found = std::find_if(list.begin(), list.end(), test);
    return found == list.end() ? nullptr : &*found;
}

// Every demo account has the same password, so one digest serves them all (and start-up does
// the slow derivation once).
const PasswordHash& demo_password() {
    static const PasswordHash hash = hash_password(kDemoPassword);
    return hash;
}

Person demo_person(std::string id, std::string email, std::string name, std::string org_id,
                   std::vector<std::string> roles) {
    Person person;
    person.id = std::move(id);
    person.email = std::move(email);
    person.name = std::move(name);
    person.org_id = std::move(org_id);
    person.roles = std::move(roles);
    person.password = demo_password();
    return person;
}

Notice first_notice(const std::string& org_name, std::string_view kind, bool needs_cohort) {
    return {1, org_name + " " + std::string(kind) + " notice",
            org_name + " asks you to take part in mapping how its work is done.\n"
                       "If you say yes, Harlune records your work on this computer: which app and "
                       "window you use, what you click, the text you type and what is on screen.\n"
                       "Password fields, payment card numbers and password managers are never "
                       "recorded. What is kept is deleted after 90 days.",
            needs_cohort};
}

AiNotice first_ai_notice() {
    return {1, false, {"Anthropic"}, {"messages", "documents"}};
}

Organization open_org(std::string id, std::string name, bool hq) {
    Organization org;
    org.id = std::move(id);
    org.name = std::move(name);
    org.hq = hq;
    org.kickoff_asked = true;
    org.dpa_accepted = true;
    org.notice = first_notice(org.name, "participation", false);
    org.notice_versions = 1;
    org.ai = first_ai_notice();
    return org;
}

Answer yes_to_first() {
    return {"accepted", 1, std::nullopt};
}

} // namespace

Person* ConsoleState::person(std::string_view id) {
    return find_in(people, [id](const Person& person) { return person.id == id; });
}

const Person* ConsoleState::person(std::string_view id) const {
    return find_in(people, [id](const Person& person) { return person.id == id; });
}

Person* ConsoleState::person_by_email(std::string_view email) {
    return find_in(people, [email](const Person& person) { return person.email == email; });
}

Organization* ConsoleState::org(std::string_view id) {
    return find_in(orgs, [id](const Organization& org) { return org.id == id; });
}

const Organization* ConsoleState::org(std::string_view id) const {
    return find_in(orgs, [id](const Organization& org) { return org.id == id; });
}

Computer* ConsoleState::computer_by_token(std::string_view token) {
    if (token.empty()) {
        return nullptr;
    }
    const std::string wanted = digest(token);
    return find_in(computers, [&wanted](const Computer& computer) {
        return !computer.revoked && same_text(computer.token_digest, wanted);
    });
}

Computer* ConsoleState::computer(std::string_view id) {
    return find_in(computers, [id](const Computer& computer) { return computer.id == id; });
}

std::vector<const Person*> ConsoleState::members(std::string_view org_id) const {
    std::vector<const Person*> found;
    for (const Person& person : people) {
        if (person.org_id == org_id) {
            found.push_back(&person);
        }
    }
    return found;
}

bool has_role(const Person& person, std::string_view role) {
    return std::find(person.roles.begin(), person.roles.end(), role) != person.roles.end();
}

bool is_admin(const Person& person) {
    return has_role(person, "owner") || has_role(person, "admin");
}

ConsoleState demo_state(std::int64_t now) {
    ConsoleState state;

    state.orgs.push_back(open_org("org_maple", "Maple Dental", false));

    Organization birch;
    birch.id = "org_birch";
    birch.name = "Birch Legal";
    birch.locked = true;
    birch.audit_started = now - 2 * kDay;
    birch.ai = first_ai_notice();
    state.orgs.push_back(std::move(birch));

    state.orgs.push_back(open_org("org_hq", "Harlune HQ", true));

    state.people.push_back(
        demo_person("p_maple_owner", "owner@maple.test", "Olivia Owner", "org_maple", {"owner"}));
    state.people.back().answer = yes_to_first();
    state.people.push_back(
        demo_person("p_maple_admin", "admin@maple.test", "Adam Admin", "org_maple", {"admin"}));
    state.people.push_back(demo_person("p_maple_approver", "approver@maple.test", "April Approver",
                                       "org_maple", {"approver"}));
    state.people.push_back(
        demo_person("p_maple_member", "member@maple.test", "Marc Member", "org_maple", {"member"}));
    state.people.push_back(
        demo_person("p_maple_viewer", "viewer@maple.test", "Vera Viewer", "org_maple", {"viewer"}));
    state.people.push_back(
        demo_person("p_birch_owner", "owner@birch.test", "Beatrice Owner", "org_birch", {"owner"}));
    state.people.push_back(demo_person("p_birch_member", "member@birch.test", "Bruno Member",
                                       "org_birch", {"member"}));
    state.people.push_back(
        demo_person("p_hq_staff", "staff@harlune.test", "Hana Staff", "org_hq", {"owner"}));
    state.people.back().staff = true;
    state.people.back().answer = yes_to_first();
    return state;
}

} // namespace harlune::console
