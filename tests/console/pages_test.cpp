#include "support/case_name.h"
#include "support/console_server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using json = nlohmann::json;

const std::string kMarkup = "\"'><script>alert(1)</script>&";
const std::string kEscaped = "&quot;&#39;&gt;&lt;script&gt;alert(1)&lt;/script&gt;&amp;";

// Where an outside value enters the console, and the page on which it is drawn.
struct EscapeCase {
    const char* name;
    Reply (*draw)(const ConsoleServer& server, Browser& owner);
};

class Escaping : public testing::TestWithParam<EscapeCase> {};

TEST_P(Escaping, EveryDrawnValueIsEscaped) {
    ConsoleServer server;
    Browser owner = signed_in_browser(server, "owner@maple.test");
    const Reply page = GetParam().draw(server, owner);
    EXPECT_NE(page.body.find(kEscaped), std::string::npos) << page.body;
    EXPECT_EQ(page.body.find("<script>alert"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Escaping,
    testing::Values(
        EscapeCase{"email_on_a_failed_sign_in",
                   [](const ConsoleServer& server, Browser&) {
                       Browser browser(server);
                       return browser.sign_in(kMarkup, "wrong");
                   }},
        EscapeCase{"next_on_the_sign_in",
                   [](const ConsoleServer& server, Browser&) {
                       Browser browser(server);
                       return browser.get("/console/login?next=" +
                                          form_encode({{"x", "/inbox?q=" + kMarkup}}).substr(2));
                   }},
        EscapeCase{"computer_name_on_computers",
                   [](const ConsoleServer& server, Browser& owner) {
                       Browser member = signed_in_browser(server, "member@maple.test");
                       api(server, "POST", "enrol",
                           {{"secret", connect_token(member)}, {"computer", kMarkup}});
                       return owner.get("/console/computers");
                   }},
        EscapeCase{"notice_title_on_the_controls",
                   [](const ConsoleServer&, Browser& owner) {
                       return control(owner, "publish_notice", {{"title", kMarkup}});
                   }},
        EscapeCase{
            "website_on_onboarding",
            [](const ConsoleServer&, Browser& owner) {
                owner.post_form("/console/onboarding", {{"dpa", "on"}, {"website", kMarkup}});
                return owner.get("/console/onboarding");
            }}),
    case_name<EscapeCase>);

TEST(French, AppLangIsKeptAndThePagesSpeakIt) {
    ConsoleServer server;
    Browser browser(server);
    const Reply first = browser.get("/console/login?app_lang=fr");
    EXPECT_NE(first.body.find("<html lang=\"fr-CA\">"), std::string::npos);
    EXPECT_NE(first.body.find("<title>Se connecter · Harlune</title>"), std::string::npos);
    EXPECT_EQ(browser.cookies().at("app_lang"), "fr");

    ASSERT_EQ(browser.sign_in("member@maple.test").status, 303);
    const Reply later = browser.get("/console/team");
    EXPECT_NE(later.body.find("<title>Équipe · Harlune</title>"), std::string::npos);
    EXPECT_NE(later.body.find("Se déconnecter"), std::string::npos);

    const Reply back = browser.get("/console/team?app_lang=en");
    EXPECT_NE(back.body.find("<title>Team · Harlune</title>"), std::string::npos);
    EXPECT_EQ(browser.cookies().at("app_lang"), "en");
}

TEST(French, AnUnknownLanguageKeepsTheOneInForce) {
    ConsoleServer server;
    Browser browser(server);
    browser.get("/console/login?app_lang=fr");
    const Reply page = browser.get("/console/login?app_lang=de");
    EXPECT_NE(page.body.find("<html lang=\"fr-CA\">"), std::string::npos);
}

// Which language a page speaks: the app's word in the query first, then the person's own choice
// in the console, then the Accept-Language that the app's profile (or a browser) sends, then the
// app's word kept from before, then English.
struct LangCase {
    const char* name;
    std::vector<std::string> before; // pages visited first, to leave cookies
    std::string accept_language;
    std::string target;
    std::string html_lang;
};

class PageLanguage : public testing::TestWithParam<LangCase> {};

TEST_P(PageLanguage, FollowsTheOrderOfTheWords) {
    const LangCase& given = GetParam();
    ConsoleServer server;
    Browser browser(server);
    for (const std::string& visit : given.before) {
        ASSERT_EQ(browser.get(visit).status, 200) << visit;
    }
    browser.accept_language(given.accept_language);
    const Reply page = browser.get(given.target);
    EXPECT_NE(page.body.find("<html lang=\"" + given.html_lang + "\">"), std::string::npos)
        << page.body.substr(0, 200);
}

INSTANTIATE_TEST_SUITE_P(
    Words, PageLanguage,
    testing::Values(
        LangCase{"accept_french", {}, "fr-CA,fr;q=0.9", "/console/login", "fr-CA"},
        LangCase{"accept_english", {}, "en", "/console/login", "en"},
        LangCase{"accept_by_weight", {}, "de, en;q=0.4, fr;q=0.8", "/console/login", "fr-CA"},
        LangCase{"accept_region_upper_case", {}, "FR-BE", "/console/login", "fr-CA"},
        LangCase{"accept_refused_weight", {}, "fr;q=0, en;q=0.1", "/console/login", "en"},
        LangCase{"accept_unknown", {}, "de-DE,ja", "/console/login", "en"},
        LangCase{"accept_garbage", {}, ";;,,q=;fr;q=9,*", "/console/login", "en"},
        LangCase{"query_over_accept", {}, "fr", "/console/login?app_lang=en", "en"},
        LangCase{"accept_over_kept_app_word",
                 {"/console/login?app_lang=en"},
                 "fr",
                 "/console/login",
                 "fr-CA"},
        LangCase{"kept_app_word_without_accept",
                 {"/console/login?app_lang=fr"},
                 "",
                 "/console/login",
                 "fr-CA"},
        LangCase{
            "choice_over_accept", {"/console/login?console_lang=en"}, "fr", "/console/login", "en"},
        LangCase{"choice_over_kept_app_word",
                 {"/console/login?app_lang=en", "/console/login?console_lang=fr"},
                 "en",
                 "/console/login",
                 "fr-CA"},
        LangCase{"unknown_choice_ignored",
                 {"/console/login?console_lang=xx"},
                 "fr",
                 "/console/login",
                 "fr-CA"}),
    case_name<LangCase>);

TEST(French, TheConsolesOwnSwitchIsThePersonsChoice) {
    ConsoleServer server;
    Browser browser(server);
    const Reply page = browser.get("/console/login");
    EXPECT_NE(page.body.find("href=\"?console_lang=fr\""), std::string::npos);
    browser.get("/console/login?console_lang=fr");
    EXPECT_EQ(browser.cookies().at("console_lang"), "fr");
}

struct AccessCase {
    const char* name;
    std::string email;
    std::string path;
    int status;
    std::string says;
};

class PlaceAccess : public testing::TestWithParam<AccessCase> {};

TEST_P(PlaceAccess, FollowsRolesAndTheAuditPeriod) {
    const AccessCase& given = GetParam();
    ConsoleServer server;
    Browser browser = signed_in_browser(server, given.email);
    const Reply page = browser.get("/console" + given.path);
    EXPECT_EQ(page.status, given.status);
    EXPECT_NE(page.body.find(given.says), std::string::npos) << page.body;
}

INSTANTIATE_TEST_SUITE_P(
    Places, PlaceAccess,
    testing::Values(
        AccessCase{"owner_admin", "owner@maple.test", "/admin/billing", 200,
                   "<title>Billing · Harlune</title>"},
        AccessCase{"member_tasks", "member@maple.test", "/tasks", 200, "<title>Tasks"},
        AccessCase{"member_admin", "member@maple.test", "/admin", 403, "You cannot open this page"},
        AccessCase{"member_billing", "member@maple.test", "/admin/billing", 403,
                   "You cannot open this page"},
        AccessCase{"viewer_limits", "viewer@maple.test", "/admin/limits", 200, "Limits and alerts"},
        AccessCase{"viewer_billing", "viewer@maple.test", "/admin/billing", 403,
                   "You cannot open this page"},
        AccessCase{"approver_rules", "approver@maple.test", "/admin/rules", 200, "Rules"},
        AccessCase{"approver_billing", "approver@maple.test", "/admin/billing", 403,
                   "You cannot open this page"},
        AccessCase{"platform_for_staff", "staff@harlune.test", "/platform/orgs", 200,
                   "Organizations"},
        AccessCase{"platform_for_owner", "owner@maple.test", "/platform/orgs", 403,
                   "You cannot open this page"},
        AccessCase{"hq_page_outside_hq", "owner@maple.test", "/hq", 403,
                   "You cannot open this page"},
        AccessCase{"audit_work", "owner@birch.test", "/work", 403,
                   "Closed during your company&#39;s audit"},
        AccessCase{"audit_people_owner", "owner@birch.test", "/admin/people", 200, "People"},
        AccessCase{"audit_people_member", "member@birch.test", "/admin/people", 403,
                   "Closed during"},
        AccessCase{"audit_account", "member@birch.test", "/account/security", 200,
                   "Sign-in and security"},
        AccessCase{"audit_onboarding", "owner@birch.test", "/onboarding", 200, "name=\"dpa\""},
        AccessCase{"own_privacy", "member@birch.test", "/privacy?tab=sharing", 200,
                   "id=\"answer\""},
        AccessCase{"new_chat", "member@maple.test", "/chat?new=1", 200, "New conversation"},
        AccessCase{"inbox", "member@maple.test", "/inbox", 200, "Nothing waits here."},
        AccessCase{"settings", "viewer@maple.test", "/settings", 200, "Account settings"},
        AccessCase{"unknown_page", "owner@maple.test", "/no-such-place", 404, "Page not found"}),
    case_name<AccessCase>);

TEST(SignedOutPages, AreServedWithoutASessionAndLeadToTheSignIn) {
    ConsoleServer server;
    Browser browser(server);
    for (const std::string path :
         {"/login", "/mfa-challenge", "/signup", "/forgot-password", "/reset-password",
          "/first-owner", "/verify-email", "/change-password", "/use-app", "/join/hl_inv_x"}) {
        const Reply page = browser.get("/console" + path);
        EXPECT_EQ(page.status, 200) << path;
        EXPECT_NE(page.body.find("\"/console/login\""), std::string::npos) << path;
    }
}

TEST(DevLinks, HasEveryFixtureLink) {
    ConsoleServer server;
    Browser browser(server);
    const Reply page = browser.get("/console/dev/links");
    ASSERT_EQ(page.status, 200);
    const std::string base = server.origin() + "/console";
    const std::string other =
        "http://127.0.0.1:" + std::to_string(server.port() + 1) + "/console/inbox";
    const std::pair<std::string, std::string> links[] = {
        {"https-out", "https://example.org/harlune-test"},
        {"http-out", "http://example.org/harlune-test"},
        {"mail", "mailto:help@harlune.test"},
        {"new-window", base + "/inbox\" target=\"_blank"},
        {"other-port", other},
        {"sign-in-google", "https://accounts.google.com/"},
        {"sign-in-http", "http://accounts.google.com/"},
        {"inbox", base + "/inbox"}};
    for (const auto& [id, href] : links) {
        EXPECT_NE(page.body.find("id=\"" + id + "\" href=\"" + href + "\""), std::string::npos)
            << id;
    }
    EXPECT_NE(page.body.find("id=\"move-in-place\""), std::string::npos);
    EXPECT_NE(page.body.find("history.pushState(null, '', '/console/inbox?moved=1')"),
              std::string::npos);
}

TEST(Privacy, APauseAndAWithdrawalReachTheComputer) {
    ConsoleServer server;
    const std::string token = connected_computer(server, "owner@maple.test");
    Browser owner = signed_in_browser(server, "owner@maple.test");

    EXPECT_EQ(owner.post_form("/console/privacy", {{"action", "pause"}}).status, 303);
    EXPECT_EQ(api(server, "GET", "status", json::object(), token).json().at("off_reason"),
              "participation_paused");
    EXPECT_EQ(api(server, "POST", "watch_start", json::object(), token).json().at("watch"),
              nullptr);
    EXPECT_EQ(api(server, "GET", "consent", json::object(), token).json().at("consent"),
              "accepted");

    owner.post_form("/console/privacy", {{"action", "withdraw"}});
    EXPECT_EQ(api(server, "GET", "consent", json::object(), token).json().at("consent"),
              "withdrawn");
}

} // namespace
