#include "state_file.h"

#include <QFile>
#include <QSaveFile>

namespace harlune::console {

namespace {

using json = nlohmann::json;

constexpr int kFormat = 1;

json optional_json(const auto& value) {
    return value ? json(*value) : json(nullptr);
}

template <typename T>
std::optional<T> optional_from(const json& value) {
    return value.is_null() ? std::nullopt : std::optional<T>(value.get<T>());
}

json notice_json(const Notice& notice) {
    return {{"version", notice.version},
            {"title", notice.title},
            {"body", notice.body},
            {"needs_cohort", notice.needs_cohort}};
}

json org_json(const Organization& org) {
    return {{"id", org.id},
            {"name", org.name},
            {"hq", org.hq},
            {"locked", org.locked},
            {"audit_started", optional_json(org.audit_started)},
            {"kickoff_asked", org.kickoff_asked},
            {"dpa_accepted", org.dpa_accepted},
            {"website", org.website},
            {"kickoff_meeting", org.kickoff_meeting},
            {"notice", org.notice ? notice_json(*org.notice) : json(nullptr)},
            {"notice_versions", org.notice_versions},
            {"ai",
             {{"version", org.ai.version},
              {"held", org.ai.held},
              {"providers", org.ai.providers},
              {"categories", org.ai.categories}}}};
}

Organization org_from(const json& item) {
    Organization org;
    org.id = item.at("id").get<std::string>();
    org.name = item.at("name").get<std::string>();
    org.hq = item.at("hq").get<bool>();
    org.locked = item.at("locked").get<bool>();
    org.audit_started = optional_from<std::int64_t>(item.at("audit_started"));
    org.kickoff_asked = item.at("kickoff_asked").get<bool>();
    org.dpa_accepted = item.at("dpa_accepted").get<bool>();
    org.website = item.at("website").get<std::string>();
    org.kickoff_meeting = item.at("kickoff_meeting").get<std::string>();
    if (const json& notice = item.at("notice"); !notice.is_null()) {
        org.notice =
            Notice{notice.at("version").get<std::int64_t>(), notice.at("title").get<std::string>(),
                   notice.at("body").get<std::string>(), notice.at("needs_cohort").get<bool>()};
    }
    org.notice_versions = item.at("notice_versions").get<std::int64_t>();
    const json& ai = item.at("ai");
    org.ai = AiNotice{ai.at("version").get<std::int64_t>(), ai.at("held").get<bool>(),
                      ai.at("providers").get<std::vector<std::string>>(),
                      ai.at("categories").get<std::vector<std::string>>()};
    return org;
}

json person_json(const Person& person) {
    json answer = nullptr;
    if (person.answer) {
        answer = {{"word", person.answer->word},
                  {"notice_version", person.answer->notice_version},
                  {"cohort", optional_json(person.answer->cohort)}};
    }
    return {{"id", person.id},
            {"email", person.email},
            {"name", person.name},
            {"lang", person.lang},
            {"org_id", person.org_id},
            {"roles", person.roles},
            {"staff", person.staff},
            {"password",
             {{"salt", person.password.salt},
              {"key", person.password.key},
              {"iterations", person.password.iterations}}},
            {"answer", answer},
            {"counts",
             {{"inbox", person.counts.inbox},
              {"sign_in_codes", person.counts.sign_in_codes},
              {"approvals", person.counts.approvals},
              {"tasks_done", person.counts.tasks_done}}},
            {"recording_stopped", person.recording_stopped}};
}

Person person_from(const json& item) {
    Person person;
    person.id = item.at("id").get<std::string>();
    person.email = item.at("email").get<std::string>();
    person.name = item.at("name").get<std::string>();
    person.lang = item.at("lang").get<std::string>();
    person.org_id = item.at("org_id").get<std::string>();
    person.roles = item.at("roles").get<std::vector<std::string>>();
    person.staff = item.at("staff").get<bool>();
    const json& password = item.at("password");
    person.password =
        PasswordHash{password.at("salt").get<std::string>(), password.at("key").get<std::string>(),
                     password.at("iterations").get<int>()};
    if (const json& answer = item.at("answer"); !answer.is_null()) {
        person.answer = Answer{answer.at("word").get<std::string>(),
                               answer.at("notice_version").get<std::int64_t>(),
                               optional_from<std::string>(answer.at("cohort"))};
    }
    const json& counts = item.at("counts");
    person.counts = Counts{
        counts.at("inbox").get<std::int64_t>(), counts.at("sign_in_codes").get<std::int64_t>(),
        counts.at("approvals").get<std::int64_t>(), counts.at("tasks_done").get<std::int64_t>()};
    person.recording_stopped = item.at("recording_stopped").get<bool>();
    return person;
}

json computer_json(const Computer& computer) {
    return {{"id", computer.id},
            {"name", computer.name},
            {"person_id", computer.person_id},
            {"org_id", computer.org_id},
            {"token_digest", computer.token_digest},
            {"revoked", computer.revoked}};
}

Computer computer_from(const json& item) {
    return {item.at("id").get<std::string>(),           item.at("name").get<std::string>(),
            item.at("person_id").get<std::string>(),    item.at("org_id").get<std::string>(),
            item.at("token_digest").get<std::string>(), item.at("revoked").get<bool>()};
}

} // namespace

json state_to_json(const ConsoleState& state) {
    json record = {{"format", kFormat},
                   {"orgs", json::array()},
                   {"people", json::array()},
                   {"computers", json::array()},
                   {"computers_made", state.computers_made},
                   {"sessions", state.sessions.to_json()},
                   {"secrets", state.secrets.to_json()}};
    for (const Organization& org : state.orgs) {
        record["orgs"].push_back(org_json(org));
    }
    for (const Person& person : state.people) {
        record["people"].push_back(person_json(person));
    }
    for (const Computer& computer : state.computers) {
        record["computers"].push_back(computer_json(computer));
    }
    return record;
}

ConsoleState state_from_json(const json& record) {
    if (!record.is_object() || !record.contains("format") || record.at("format") != kFormat) {
        throw std::runtime_error("not a console state of format " + std::to_string(kFormat));
    }
    ConsoleState state;
    for (const json& item : record.at("orgs")) {
        state.orgs.push_back(org_from(item));
    }
    for (const json& item : record.at("people")) {
        state.people.push_back(person_from(item));
    }
    for (const json& item : record.at("computers")) {
        state.computers.push_back(computer_from(item));
    }
    state.computers_made = record.at("computers_made").get<std::int64_t>();
    state.sessions = Sessions::from_json(record.at("sessions"));
    state.secrets = OneTimeSecrets::from_json(record.at("secrets"));
    return state;
}

std::optional<ConsoleState> read_state(const QString& path, std::string& problem) {
    QFile file(path);
    if (!file.exists()) {
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        problem = "cannot read " + path.toStdString() + ": " + file.errorString().toStdString();
        return std::nullopt;
    }
    try {
        return state_from_json(json::parse(file.readAll().toStdString()));
    } catch (const std::exception& failure) {
        problem = path.toStdString() + " is not a console state: " + failure.what();
        return std::nullopt;
    }
}

bool write_state(const QString& path, const std::string& text, std::string& problem) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit()) {
        problem = "cannot write " + path.toStdString() + ": " + file.errorString().toStdString();
        return false;
    }
    // Password and secret digests: for this user's eyes only.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace harlune::console
