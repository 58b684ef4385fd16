#include "organization.h"
#include "pages.h"
#include "paths.h"
#include "places.h"

namespace harlune::console {

namespace {

std::string heading(std::string_view text) {
    return "<h1>" + escape(text) + "</h1>";
}

std::string paragraph(std::string_view text, std::string_view id = {}) {
    std::string attributes = id.empty() ? "" : " id=\"" + escape(id) + "\"";
    return "<p" + attributes + ">" + escape(text) + "</p>";
}

// The counts pages: what waits for the person.
std::optional<std::int64_t> waiting_count(const Person& person, std::string_view path) {
    if (path == "/inbox") {
        return person.counts.inbox;
    }
    if (path == "/sign-in-codes") {
        return person.counts.sign_in_codes;
    }
    if (path == "/approvals") {
        return person.counts.approvals;
    }
    return std::nullopt;
}

std::string waiting_text(const Visit& visit, std::int64_t count) {
    return count == 0 ? visit.t("Nothing waits here.")
                      : tr(visit.lang, "{n} waiting for you.", {{"n", std::to_string(count)}});
}

std::string home_main(const Visit& visit, const std::string& title) {
    const Counts& counts = visit.person->counts;
    std::string main = heading(title) + "<ul>";
    for (const auto& [path, count] :
         {std::pair{"/inbox", counts.inbox}, std::pair{"/sign-in-codes", counts.sign_in_codes},
          std::pair{"/approvals", counts.approvals}}) {
        if (const Place* entry = place(path)) {
            main += "<li>" + console_link(path, label(*entry, visit.lang)) + ": " +
                    escape(waiting_text(visit, count)) + "</li>";
        }
    }
    main += "</ul><p>" + console_link("/account/this-computer", visit.t("Connect this computer")) +
            " · " + console_link("/chat?new=1", visit.t("New conversation")) + " · " +
            console_link("/dev/control", visit.t("Demo controls")) + "</p>";
    return main;
}

std::string account_main(const Visit& visit, const std::string& title) {
    std::string roles;
    for (const std::string& role : visit.person->roles) {
        roles += (roles.empty() ? "" : ", ") + role;
    }
    return heading(title) + "<dl><dt>" + escape(visit.t("Name")) + "</dt><dd id=\"name\">" +
           escape(visit.person->name) + "</dd><dt>" + escape(visit.t("E-mail")) + "</dt><dd>" +
           escape(visit.person->email) + "</dd><dt>" + escape(visit.t("Organization")) +
           "</dt><dd>" + escape(visit.org->name) + "</dd><dt>" + escape(visit.t("Roles")) +
           "</dt><dd>" + escape(roles) + "</dd></dl><p>" +
           console_link("/account/this-computer", visit.t("Connect this computer")) + "</p>";
}

std::string place_main(const Visit& visit, const Place& entry, const std::string& title) {
    if (const auto count = waiting_count(*visit.person, entry.path)) {
        return heading(title) + paragraph(waiting_text(visit, *count), "waiting");
    }
    if (entry.path == "/chat" && visit.request.query_value("new")) {
        return heading(visit.t("New conversation")) +
               paragraph(visit.t("Ask your AI team anything.")) +
               "<form><label><textarea name=\"message\" rows=\"4\" cols=\"60\"></textarea>"
               "</label></form>";
    }
    if (entry.path.empty()) {
        return home_main(visit, title);
    }
    if (entry.path == "/account") {
        return account_main(visit, title);
    }
    std::string main = heading(title) + paragraph(tr(visit.lang, "{label} of {org}.",
                                                     {{"label", title}, {"org", visit.org->name}}));
    std::string more;
    for (const Place* page_entry : pages_of(entry)) {
        if (access(*visit.person, *visit.org, page_entry->path) == Access::Open) {
            more +=
                "<li>" + console_link(page_entry->path, label(*page_entry, visit.lang)) + "</li>";
        }
    }
    if (!more.empty()) {
        main += paragraph(visit.t("Also here:")) + "<ul>" + more + "</ul>";
    }
    return main;
}

} // namespace

Response closed_page(Visit& visit, Access why) {
    const bool audit = why == Access::AuditClosed;
    const std::string title =
        visit.t(audit ? "Closed during your company's audit" : "You cannot open this page");
    const std::string text = visit.t(
        audit ? "During the audit only your account and onboarding open here. The Harlune app "
                "shows the notice and the recording."
              : "Your role does not open this page. Ask your administrator.");
    return page(visit, 403, title,
                heading(title) + paragraph(text) + "<p>" +
                    console_link("/account", visit.t("Profile")) + "</p>");
}

namespace {

Response privacy(Visit& visit) {
    Person& person = *visit.person;
    if (visit.request.method == "POST") {
        const std::string action = visit.request.form_value("action").value_or("");
        if (action == "pause") {
            pause_participation(person, *visit.org);
        } else if (action == "withdraw") {
            withdraw_participation(person, *visit.org);
        }
        return go(visit, "/privacy?tab=sharing");
    }
    const std::string title = visit.t("Privacy");
    const std::string word = answer_word(person, *visit.org);
    std::string main =
        heading(title) +
        paragraph(tr(visit.lang, "Your answer to the notice: {a}", {{"a", word}}), "answer");
    if (word == "accepted" || word == "paused") {
        main += "<form method=\"post\" action=\"/console/privacy\">";
        if (word == "accepted") {
            main += "<button name=\"action\" value=\"pause\">" +
                    escape(visit.t("Pause my participation")) + "</button> ";
        }
        main += "<button name=\"action\" value=\"withdraw\">" + escape(visit.t("Withdraw my yes")) +
                "</button></form>";
    }
    return page(visit, 200, title, main);
}

std::string onboarding_form(const Visit& visit) {
    const Organization& org = *visit.org;
    return "<form method=\"post\" action=\"/console/onboarding\"><label><input "
           "type=\"checkbox\" name=\"dpa\" id=\"dpa\" required" +
           std::string(org.dpa_accepted ? " checked" : "") + "> " +
           escape(visit.t("Accept the data processing agreement")) + "</label><label>" +
           escape(visit.t("Your website (optional)")) +
           " <input type=\"url\" name=\"website\" value=\"" + escape(org.website) +
           "\"></label><label>" + escape(visit.t("A time for the kick-off meeting (optional)")) +
           " <input type=\"text\" name=\"meeting\" value=\"" + escape(org.kickoff_meeting) +
           "\"></label><button type=\"submit\" id=\"send\">" + escape(visit.t("Send")) +
           "</button></form>";
}

Response onboarding(Visit& visit) {
    Organization& org = *visit.org;
    const bool admin = is_admin(*visit.person);
    if (visit.request.method == "POST") {
        if (!admin) {
            return closed_page(visit, Access::RoleClosed);
        }
        if (visit.request.form_value("dpa") != "on") {
            return page(visit, 400, visit.t("Onboarding"),
                        heading(visit.t("Onboarding")) + "<p class=\"problem\" role=\"alert\">" +
                            escape(visit.t("Accept the agreement to send the form.")) + "</p>" +
                            onboarding_form(visit));
        }
        org.website = visit.request.form_value("website").value_or("");
        org.kickoff_meeting = visit.request.form_value("meeting").value_or("");
        submit_onboarding(org);
        return go(visit, "/onboarding?sent=1");
    }
    std::string main = heading(visit.t("Onboarding"));
    if (visit.request.query_value("sent")) {
        main += "<p class=\"result\" role=\"status\">" +
                escape(visit.t("Sent. Your people now see the notice in the Harlune app.")) +
                "</p>";
    } else if (org.dpa_accepted) {
        main += paragraph(visit.t("The agreement is accepted."));
    }
    main +=
        admin ? onboarding_form(visit) : paragraph(visit.t("Your owner sets the audit up here."));
    return page(visit, 200, visit.t("Onboarding"), main);
}

} // namespace

std::optional<Response> own_route(Visit& visit) {
    if (visit.path == "/onboarding") {
        return onboarding(visit);
    }
    const Place* entry = place(visit.path);
    if (entry == nullptr) {
        return std::nullopt;
    }
    const Access allowed = access(*visit.person, *visit.org, visit.path);
    if (allowed == Access::RoleClosed && entry->heads && visit.request.method == "GET") {
        // The sidebar offers a place by the pages of it that the person may open.
        if (const Place* target = landing(*visit.person, *visit.org, *entry)) {
            return go(visit,
                      target->path + (visit.request.query.empty() ? std::string()
                                                                  : "?" + visit.request.query));
        }
    }
    if (allowed != Access::Open) {
        return closed_page(visit, allowed);
    }
    if (visit.path == "/privacy") {
        return privacy(visit);
    }
    if (visit.request.method != "GET") {
        return std::nullopt;
    }
    const std::string title = label(*entry, visit.lang);
    return page(visit, 200, title, place_main(visit, *entry, title));
}

} // namespace harlune::console
