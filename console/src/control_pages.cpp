#include "organization.h"
#include "pages.h"
#include "places.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace harlune::console {

namespace {

// What one demo action did: a line, and the code or link it made.
struct Outcome {
    bool ok = true;
    std::string text;
    std::string secret;
};

Outcome said(std::string text) {
    return {true, std::move(text), {}};
}

// A comma-separated list from a form field, each item trimmed, empty items left out.
std::vector<std::string> listed(const std::string& text) {
    std::vector<std::string> items;
    for (const QString& item : QString::fromStdString(text).split(QLatin1Char(','))) {
        const QString kept = item.trimmed();
        if (!kept.isEmpty()) {
            items.push_back(kept.toStdString());
        }
    }
    return items;
}

Person* chosen_person(Visit& visit) {
    const std::string id = visit.request.form_value("person").value_or("");
    Person* person = visit.console.state().person(id);
    return person != nullptr && person->org_id == visit.org->id ? person : nullptr;
}

Computer* chosen_computer(Visit& visit) {
    const std::string id = visit.request.form_value("computer").value_or("");
    Computer* computer = visit.console.state().computer(id);
    return computer != nullptr && computer->org_id == visit.org->id ? computer : nullptr;
}

std::optional<Outcome> organization_action(Visit& visit, std::string_view action) {
    Organization& org = *visit.org;
    if (action == "publish_notice") {
        const std::string title = visit.request.form_value("title").value_or("");
        const std::string body = visit.request.form_value("body").value_or("");
        publish_notice(org, title.empty() ? org.name + " participation notice" : title,
                       body.empty() ? "What Harlune records for " + org.name + "." : body,
                       visit.request.form_value("needs_cohort") == "on");
        return said("Notice version " + std::to_string(org.notice->version) + " is published.");
    }
    if (action == "withdraw_notice") {
        withdraw_notice(org);
        return said("No notice is published.");
    }
    if (action == "accept_dpa" || action == "withdraw_dpa") {
        org.dpa_accepted = action == "accept_dpa";
        return said(org.dpa_accepted ? "The data processing agreement is accepted."
                                     : "The data processing agreement is not accepted.");
    }
    if (action == "hold_ai_notice") {
        hold_ai_notice(org, listed(visit.request.form_value("providers").value_or("")),
                       listed(visit.request.form_value("categories").value_or("")));
        return said("AI notice version " + std::to_string(org.ai.version) +
                    " waits for the owner; the AI team is paused.");
    }
    if (action == "set_watch_answer") {
        const std::string answer = visit.request.form_value("watch_answer").value_or("");
        if (!is_watch_answer(answer)) {
            return Outcome{false, "Unknown answer.", {}};
        }
        org.watch_answer = answer;
        return said(answer.empty() ? "Turn on answers by this organization's own rules."
                                   : "Turn on answers as another server would: " + answer + ".");
    }
    if (action == "accept_ai_notice") {
        org.ai.held = false;
        return said("The AI notice is accepted.");
    }
    if (action == "lock_audit") {
        lock_audit(org, visit.console.now());
        return said("The organization is in its audit period.");
    }
    if (action == "open_audit") {
        open_audit(org);
        return said("The organization is open.");
    }
    return std::nullopt;
}

std::optional<Outcome> person_action(Visit& visit, std::string_view action) {
    const std::array<std::string_view, 9> known{
        "add_inbox",      "add_sign_in_code", "add_approval", "finish_task",    "clear_counts",
        "stop_recording", "allow_recording",  "make_code",    "make_invitation"};
    if (std::find(known.begin(), known.end(), action) == known.end()) {
        return std::nullopt;
    }
    Person* person = chosen_person(visit);
    if (person == nullptr) {
        return Outcome{false, "Choose a person of your organization.", {}};
    }
    Counts& counts = person->counts;
    Console& console = visit.console;
    const std::string who = person->name;
    if (action == "add_inbox") {
        counts.inbox += 1;
    } else if (action == "add_sign_in_code") {
        counts.sign_in_codes += 1;
    } else if (action == "add_approval") {
        counts.approvals += 1;
    } else if (action == "finish_task") {
        counts.tasks_done += 1;
    } else if (action == "clear_counts") {
        counts = Counts{};
    } else if (action == "stop_recording" || action == "allow_recording") {
        person->recording_stopped = action == "stop_recording";
        return said("Recording is " +
                    std::string(person->recording_stopped ? "stopped" : "allowed") + " for " + who +
                    ".");
    } else if (action == "make_code") {
        return Outcome{true, "A six-digit code for " + who + ", for 15 minutes:",
                       console.state().secrets.mint(SecretKind::EnrolCode, person->id,
                                                    person->org_id, console.now(),
                                                    console.lifetimes().enrol_code)};
    } else {
        const std::string token =
            console.state().secrets.mint(SecretKind::Invitation, person->id, person->org_id,
                                         console.now(), console.lifetimes().invitation);
        return Outcome{true, "An invitation link for " + who + ", for 7 days:",
                       console.base() + "/join/" + token};
    }
    return said(who + " now has " + std::to_string(counts.inbox) + " in the inbox, " +
                std::to_string(counts.sign_in_codes) + " sign-in codes, " +
                std::to_string(counts.approvals) + " approvals and " +
                std::to_string(counts.tasks_done) + " tasks done.");
}

Outcome run_action(Visit& visit, std::string_view action) {
    if (action == "remove_computer") {
        Computer* computer = chosen_computer(visit);
        if (computer == nullptr) {
            return {false, "Choose a computer of your organization.", {}};
        }
        computer->revoked = true;
        return {true, computer->name + " is removed.", {}};
    }
    if (auto done = organization_action(visit, action)) {
        return std::move(*done);
    }
    if (auto done = person_action(visit, action)) {
        return std::move(*done);
    }
    return {false, "Unknown action.", {}};
}

std::string person_choice(const Visit& visit) {
    std::string select = "<select name=\"person\">";
    for (const Person* person : visit.console.state().members(visit.org->id)) {
        select += "<option value=\"" + escape(person->id) + "\"" +
                  (person == visit.person ? " selected" : "") + ">" + escape(person->name) + " (" +
                  escape(person->email) + ")</option>";
    }
    return select + "</select>";
}

std::string button(std::string_view action, std::string_view text) {
    return "<button name=\"action\" value=\"" + escape(action) + "\" id=\"" + escape(action) +
           "\">" + escape(text) + "</button> ";
}

std::string form(std::string_view target, std::string_view inside) {
    return "<form method=\"post\" action=\"/console" + escape(target) + "\">" +
           std::string(inside) + "</form>";
}

std::string computer_rows(const Visit& visit, std::string_view target, bool can_remove) {
    std::string rows;
    for (const Computer& computer : visit.console.state().computers) {
        if (computer.org_id != visit.org->id) {
            continue;
        }
        const Person* owner = visit.console.state().person(computer.person_id);
        rows += "<li>" + escape(computer.name) + " (" + escape(computer.id) + "), " +
                escape(owner ? owner->name : computer.person_id) + ", " +
                escape(visit.t(computer.revoked ? "removed" : "connected"));
        if (can_remove && !computer.revoked) {
            rows += form(target, "<input type=\"hidden\" name=\"computer\" value=\"" +
                                     escape(computer.id) + "\">" +
                                     button("remove_computer", visit.t("Remove")));
        }
        rows += "</li>";
    }
    return rows.empty() ? "<p>" + escape(visit.t("No computer is connected yet.")) + "</p>"
                        : "<ul id=\"computers\">" + rows + "</ul>";
}

std::string result_box(const Outcome& done) {
    std::string box = std::string("<div id=\"result\" role=\"status\" class=\"") +
                      (done.ok ? "result" : "problem") + "\"><p>" + escape(done.text) + "</p>";
    if (!done.secret.empty()) {
        box += "<p><code id=\"secret\">" + escape(done.secret) + "</code></p>";
    }
    return box + "</div>";
}

std::string state_lines(const Visit& visit) {
    const Organization& org = *visit.org;
    const auto now = visit.console.now();
    const auto day = audit_day(org, now);
    std::string lines = "<ul id=\"state\"><li>" + escape(org.name) + ": " +
                        (org.locked ? "in its audit period" : "open");
    if (day) {
        lines += ", day " + std::to_string(*day);
    }
    lines +=
        "</li><li>Notice: " +
        (org.notice
             ? "version " + std::to_string(org.notice->version) + ", " + escape(org.notice->title)
             : std::string("none published")) +
        "</li><li>Data processing agreement: " + (org.dpa_accepted ? "accepted" : "not accepted") +
        "</li><li>AI notice version " + std::to_string(org.ai.version) +
        (org.ai.held ? ", held" : ", accepted") + "</li><li>Turn on answers " +
        (org.watch_answer.empty() ? std::string("by its own rules")
                                  : "as " + escape(org.watch_answer)) +
        "</li>";
    return lines + "</ul>";
}

Response control_page(Visit& visit, const std::optional<Outcome>& done) {
    std::string main = "<h1>" + escape(visit.t("Demo controls")) + "</h1>";
    if (done) {
        main += result_box(*done);
    }
    main += state_lines(visit);
    main += "<h2>Organization</h2>" +
            form("/dev/control",
                 "<fieldset><legend>Participation notice</legend><label>Title <input "
                 "name=\"title\" size=\"40\"></label><label>Text <textarea name=\"body\" "
                 "rows=\"3\" cols=\"60\"></textarea></label><label><input type=\"checkbox\" "
                 "name=\"needs_cohort\"> Ask for the team</label>" +
                     button("publish_notice", "Publish a new notice") +
                     button("withdraw_notice", "Withdraw the notice") + "</fieldset>") +
            form("/dev/control", button("accept_dpa", "Accept the agreement") +
                                     button("withdraw_dpa", "Withdraw the agreement") +
                                     button("accept_ai_notice", "Accept the AI notice") +
                                     button("lock_audit", "Lock the audit period") +
                                     button("open_audit", "Open the organization")) +
            form("/dev/control",
                 "<fieldset><legend>AI notice</legend><label>Providers <input name=\"providers\" "
                 "placeholder=\"OpenAI, Anthropic\"></label><label>Sent to them <input "
                 "name=\"categories\" placeholder=\"messages, documents\"></label>" +
                     button("hold_ai_notice", "Publish a new AI notice") + "</fieldset>") +
            form("/dev/control",
                 "<fieldset><legend>Turn on answers</legend><select name=\"watch_answer\">"
                 "<option value=\"\">by this organization's rules</option>"
                 "<option value=\"not_synced\">not synced yet</option>"
                 "<option value=\"no_notice_unnamed\">no notice, nobody named</option>"
                 "<option value=\"audit_not_confirmed\">audit not confirmed (older "
                 "server)</option><option value=\"unknown\">a blocker this app does not "
                 "know</option></select>" +
                     button("set_watch_answer", "Answer so") + "</fieldset>");
    main += "<h2>A person</h2>" +
            form("/dev/control", "<label>Person " + person_choice(visit) + "</label>" +
                                     button("add_inbox", "Add an inbox item") +
                                     button("add_sign_in_code", "Add a sign-in code") +
                                     button("add_approval", "Add an approval") +
                                     button("finish_task", "Finish a task") +
                                     button("clear_counts", "Clear what waits") + "<br>" +
                                     button("stop_recording", "Stop recording") +
                                     button("allow_recording", "Allow recording") + "<br>" +
                                     button("make_code", "Make a six-digit enrol code") +
                                     button("make_invitation", "Make an invitation link"));
    main += "<h2>" + escape(visit.t("Computers")) + "</h2>" +
            computer_rows(visit, "/dev/control", true);
    return page(visit, done && !done->ok ? 400 : 200, visit.t("Demo controls"), main);
}

std::string people_rows(const Visit& visit, bool admin) {
    std::string rows = "<ul id=\"people\">";
    for (const Person* person : visit.console.state().members(visit.org->id)) {
        rows += "<li>" + escape(person->name) + ": " + escape(visit.t("Recording")) + " " +
                escape(visit.t(person->recording_stopped ? "stopped by an admin" : "allowed"));
        if (admin) {
            const std::string id =
                "<input type=\"hidden\" name=\"person\" value=\"" + escape(person->id) + "\">";
            rows += form("/computers",
                         id + (person->recording_stopped
                                   ? button("allow_recording", visit.t("Allow recording"))
                                   : button("stop_recording", visit.t("Stop recording"))));
        }
        rows += "</li>";
    }
    return rows + "</ul>";
}

} // namespace

std::optional<Response> links_route(Visit& visit) {
    if (visit.path != "/dev/links") {
        return std::nullopt;
    }
    const std::string base = visit.console.base();
    const std::string other_port =
        "http://127.0.0.1:" + std::to_string(visit.console.port() + 1) + "/console/inbox";
    const auto link = [](std::string_view id, std::string_view href, std::string_view extra = {}) {
        return "<li><a id=\"" + escape(id) + "\" href=\"" + escape(href) + "\"" +
               std::string(extra) + ">" + escape(id) + "</a></li>";
    };
    const std::string main =
        "<h1>Links</h1><ul>" + link("https-out", "https://example.org/harlune-test") +
        link("http-out", "http://example.org/harlune-test") +
        link("mail", "mailto:help@harlune.test") +
        link("new-window", base + "/inbox", " target=\"_blank\"") + link("other-port", other_port) +
        link("sign-in-google", "https://accounts.google.com/") +
        link("sign-in-http", "http://accounts.google.com/") + link("inbox", base + "/inbox") +
        "</ul><button id=\"move-in-place\" type=\"button\">Move in place</button>";
    constexpr std::string_view kScript =
        "document.getElementById('move-in-place').addEventListener('click', function () {"
        "history.pushState(null, '', '/console/inbox?moved=1'); document.title = 'Moved'; });";
    return page(visit, 200, "Links", main, kScript);
}

std::optional<Response> control_route(Visit& visit) {
    if (visit.path != "/dev/control") {
        return std::nullopt;
    }
    if (visit.request.method == "POST") {
        return control_page(visit,
                            run_action(visit, visit.request.form_value("action").value_or("")));
    }
    return control_page(visit, std::nullopt);
}

std::optional<Response> computers_route(Visit& visit) {
    if (visit.path != "/computers") {
        return std::nullopt;
    }
    const Access allowed = access(*visit.person, *visit.org, visit.path);
    const bool admin = is_admin(*visit.person);
    if (allowed != Access::Open) {
        return closed_page(visit, allowed);
    }
    if (visit.request.method == "POST" && !admin) {
        return closed_page(visit, Access::RoleClosed);
    }
    if (visit.request.method == "POST") {
        const std::string action = visit.request.form_value("action").value_or("");
        if (action == "stop_recording" || action == "allow_recording" ||
            action == "remove_computer") {
            run_action(visit, action);
        }
        return go(visit, "/computers");
    }
    const std::string title = visit.t("Computers");
    return page(visit, 200, title,
                "<h1>" + escape(title) + "</h1>" + computer_rows(visit, "/computers", admin) +
                    "<h2>" + escape(visit.t("People")) + "</h2>" + people_rows(visit, admin));
}

} // namespace harlune::console
