#pragma once

#include "one_time.h"
#include "secrets.h"
#include "sessions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace harlune::console {

// A participation notice an organization published; people say yes or no to one version.
struct Notice {
    std::int64_t version = 0;
    std::string title;
    std::string body;
    bool needs_cohort = false;
};

// The organization's notice about what its AI team sends to AI providers. While a new version
// is held, the AI team is paused until the owner accepts it.
struct AiNotice {
    std::int64_t version = 1;
    bool held = false;
    std::vector<std::string> providers;
    std::vector<std::string> categories;
};

struct Organization {
    std::string id;
    std::string name;
    bool hq = false;
    // In its audit period: the console opens only the few places the audit allows.
    bool locked = false;
    std::optional<std::int64_t> audit_started;
    bool kickoff_asked = false;
    bool dpa_accepted = false;
    // What the onboarding form was last sent with.
    std::string website;
    std::string kickoff_meeting;
    std::optional<Notice> notice;
    // The last notice version ever issued, so that a withdrawn one is never reused.
    std::int64_t notice_versions = 0;
    AiNotice ai;
    // What Turn on answers in place of the organization's own wait, so that the demo reaches
    // the answers of other servers: empty, "not_synced", "no_notice_unnamed",
    // "audit_not_confirmed" or "unknown". Not kept across a restart.
    std::string watch_answer;
};

// A person's answer to one version of their organization's notice.
struct Answer {
    std::string word; // "accepted", "paused", "declined" or "withdrawn"
    std::int64_t notice_version = 0;
    std::optional<std::string> cohort;
};

struct Counts {
    std::int64_t inbox = 0;
    std::int64_t sign_in_codes = 0;
    std::int64_t approvals = 0;
    std::int64_t tasks_done = 0;
};

struct Person {
    std::string id;
    std::string email;
    std::string name;
    std::string lang = "en";
    std::string org_id;
    std::vector<std::string> roles;
    bool staff = false;
    PasswordHash password;
    std::optional<Answer> answer;
    Counts counts;
    bool recording_stopped = false;
};

struct Computer {
    std::string id;
    std::string name;
    std::string person_id;
    std::string org_id;
    std::string token_digest;
    bool revoked = false;
};

// Everything the console knows; what --state keeps.
struct ConsoleState {
    std::vector<Organization> orgs;
    std::vector<Person> people;
    std::vector<Computer> computers;
    std::int64_t computers_made = 0;
    Sessions sessions;
    OneTimeSecrets secrets;

    Person* person(std::string_view id);
    const Person* person(std::string_view id) const;
    Person* person_by_email(std::string_view email);
    Organization* org(std::string_view id);
    const Organization* org(std::string_view id) const;
    // Live computers only: a revoked token finds nothing.
    Computer* computer_by_token(std::string_view token);
    Computer* computer(std::string_view id);
    std::vector<const Person*> members(std::string_view org_id) const;
};

// The demo organizations and accounts, with their passwords hashed now.
ConsoleState demo_state(std::int64_t now);

bool has_role(const Person& person, std::string_view role);
// Owner or admin: who sets the organization up.
bool is_admin(const Person& person);

} // namespace harlune::console
