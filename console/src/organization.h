#pragma once

#include "state.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace harlune::console {

// The organization's side of consent, recording and what waits: the records the agent reads
// and the changes people and administrators make.

// The person's answer to the notice in force: "accepted", "paused", "declined", "withdrawn",
// or "pending" when there is none (an answer to an earlier version no longer counts).
std::string answer_word(const Person& person, const Organization& org);
// The words of the console's session mark: "locked" or "open", the roles, "staff", "hq".
std::vector<std::string> session_words(const Person& person, const Organization& org);
std::optional<std::int64_t> audit_day(const Organization& org, std::int64_t now);

nlohmann::json journey(const Organization& org, std::int64_t now);
nlohmann::json consent_record(const Person& person, const Organization& org, std::int64_t now);
nlohmann::json needs_you_record(const Person& person, const Organization& org);
// What Turn on would still wait for, or none when recording may start. `other_computers` names
// the person's other connected computers, from which a yes moves here.
std::optional<nlohmann::json> watch_wait(const Person& person, const Organization& org,
                                         const std::vector<std::string>& other_computers);
// The answers that `watch_answer` may hold.
bool is_watch_answer(std::string_view word);
// The capture reason this computer should be off for, or none when it may record.
std::optional<std::string> off_reason(const Person& person, const Organization& org);

// A change the organization refuses, with the status and line the API answers.
struct Refused {
    int status = 400;
    std::string text;
};

// Notice and disclosure versions arrive as numbers or as text.
bool is_version(const nlohmann::json& value);
bool version_matches(const nlohmann::json& given, std::int64_t version);
// Trimmed, at most 80 characters (whole UTF-8 characters); none when empty.
std::optional<std::string> clean_cohort(const std::string& text);

std::optional<Refused> decide(Person& person, const Organization& org, bool accept,
                              const nlohmann::json& notice_version,
                              std::optional<std::string> cohort);
// Says yes to the given notice and AI notice first when asked; then {"watch": record or null}.
nlohmann::json watch_start(Person& person, Organization& org, const nlohmann::json& notice_version,
                           std::optional<std::string> cohort,
                           const nlohmann::json& disclosure_version,
                           const std::vector<std::string>& other_computers);
// The person's own pause or withdrawal, from the console's privacy page.
void pause_participation(Person& person, const Organization& org);
void withdraw_participation(Person& person, const Organization& org);

void publish_notice(Organization& org, std::string title, std::string body, bool needs_cohort);
void withdraw_notice(Organization& org);
// A new AI notice; empty lists keep the last ones.
void hold_ai_notice(Organization& org, std::vector<std::string> providers,
                    std::vector<std::string> categories);
void lock_audit(Organization& org, std::int64_t now);
void open_audit(Organization& org);
// The onboarding form: the agreement accepted, the first notice published when none is.
void submit_onboarding(Organization& org);

} // namespace harlune::console
