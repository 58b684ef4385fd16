#include "support/case_name.h"
#include "support/console_server.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SignInCase {
    const char* name;
    std::string email;
    std::string password;
    bool signs_in;
};

class SignIn : public testing::TestWithParam<SignInCase> {};

TEST_P(SignIn, OnlyTheRightPasswordOpensASession) {
    const SignInCase& given = GetParam();
    ConsoleServer server;
    ASSERT_NE(server.port(), 0);
    Browser browser(server);

    const Reply answer = browser.sign_in(given.email, given.password);

    if (given.signs_in) {
        EXPECT_EQ(answer.status, 303);
        EXPECT_EQ(answer.header("location"), "/console");
        EXPECT_EQ(browser.get("/console/account").status, 200);
    } else {
        EXPECT_EQ(answer.status, 401);
        EXPECT_NE(answer.body.find("Wrong e-mail or password."), std::string::npos);
        EXPECT_EQ(browser.cookies().count("harlune_session"), 0U);
        EXPECT_EQ(browser.get("/console/account").status, 303);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Accounts, SignIn,
    testing::Values(SignInCase{"owner", "owner@maple.test", "demo-password", true},
                    SignInCase{"staff", "staff@harlune.test", "demo-password", true},
                    SignInCase{"wrong_password", "owner@maple.test", "demo-passwore", false},
                    SignInCase{"longer_password", "owner@maple.test", "demo-password!", false},
                    SignInCase{"empty_password", "member@maple.test", "", false},
                    SignInCase{"unknown_email", "nobody@maple.test", "demo-password", false},
                    SignInCase{"email_in_other_case", "OWNER@maple.test", "demo-password", false}),
    case_name<SignInCase>);

TEST(SignInCookie, IsHttpOnlyLaxAndForTheConsoleOnly) {
    ConsoleServer server;
    Browser browser(server);
    const Reply answer = browser.sign_in("member@maple.test");
    const auto cookies = answer.all("set-cookie");
    ASSERT_EQ(cookies.size(), 1U);
    const std::string& cookie = cookies.front();
    EXPECT_EQ(cookie.rfind("harlune_session=", 0), 0U);
    for (const char* part : {"; HttpOnly", "; SameSite=Lax", "; Path=/console"}) {
        EXPECT_NE(cookie.find(part), std::string::npos) << part;
    }
    // 256 random bits in base64url.
    EXPECT_EQ(browser.cookies().at("harlune_session").size(), 43U);
}

TEST(SignInCookie, EachSignInGetsAFreshSession) {
    ConsoleServer server;
    Browser browser = signed_in_browser(server, "member@maple.test");
    const std::string first = browser.cookies().at("harlune_session");
    browser.sign_in("member@maple.test");
    const std::string second = browser.cookies().at("harlune_session");
    EXPECT_NE(first, second);

    Browser old(server);
    old.cookies()["harlune_session"] = first;
    EXPECT_EQ(old.get("/console/account").status, 303);
}

TEST(SignInPage, KeepsNextAndGoesThereAfterwards) {
    ConsoleServer server;
    Browser browser(server);
    const Reply asked = browser.get("/console/inbox?app_lang=en");
    ASSERT_EQ(asked.status, 303);
    EXPECT_EQ(asked.header("location"), "/console/login?next=%2Finbox%3Fapp_lang%3Den");

    const Reply form = browser.get(asked.header("location"));
    EXPECT_NE(form.body.find("name=\"next\" value=\"/inbox?app_lang=en\""), std::string::npos);

    const Reply signed_in = browser.post_form("/console/login", {{"email", "member@maple.test"},
                                                                 {"password", "demo-password"},
                                                                 {"next", "/inbox?app_lang=en"}});
    EXPECT_EQ(signed_in.header("location"), "/console/inbox?app_lang=en");
}

TEST(SignInPage, TheOldAddressLeadsToTheSignInWithItsQuery) {
    ConsoleServer server;
    Browser browser(server);
    const Reply answer = browser.get("/console/sign-in?next=%2Finbox");
    EXPECT_EQ(answer.status, 303);
    EXPECT_EQ(answer.header("location"), "/console/login?next=%2Finbox");
}

struct SignOutCase {
    const char* name;
    std::string next;
    std::string landing;
};

class SignOut : public testing::TestWithParam<SignOutCase> {};

TEST_P(SignOut, EndsTheSessionAndFollowsOnlyAConsolePath) {
    const SignOutCase& given = GetParam();
    ConsoleServer server;
    Browser browser = signed_in_browser(server, "owner@maple.test");
    const std::string session = browser.cookies().at("harlune_session");

    const Reply answer =
        browser.get("/console/account/sign-out?next=" + form_encode({{"x", given.next}}).substr(2));

    EXPECT_EQ(answer.status, 303);
    EXPECT_EQ(answer.header("location"), given.landing);
    EXPECT_EQ(browser.cookies().count("harlune_session"), 0U);
    // The session is over on the server too, not only in this browser.
    Browser kept(server);
    kept.cookies()["harlune_session"] = session;
    EXPECT_EQ(kept.get("/console/account").status, 303);

    const Reply again = browser.post_form(
        "/console/login",
        {{"email", "owner@maple.test"}, {"password", "demo-password"}, {"next", given.next}});
    const std::string after =
        given.landing == "/console/login" ? "/console" : "/console" + given.next;
    EXPECT_EQ(again.header("location"), after);
}

INSTANTIATE_TEST_SUITE_P(
    Next, SignOut,
    testing::Values(SignOutCase{"connect_page", "/account/this-computer",
                                "/console/login?next=%2Faccount%2Fthis-computer"},
                    SignOutCase{"with_query", "/inbox?app_lang=fr",
                                "/console/login?next=%2Finbox%3Fapp_lang%3Dfr"},
                    SignOutCase{"other_site", "https://evil.example/", "/console/login"},
                    SignOutCase{"scheme_relative", "//evil.example/console", "/console/login"},
                    SignOutCase{"backslash", "/\\evil.example", "/console/login"},
                    SignOutCase{"dot_dot", "/../api/ping", "/console/login"},
                    SignOutCase{"encoded_dot_dot", "/%2e%2e/api/ping", "/console/login"},
                    SignOutCase{"javascript", "javascript:alert(1)", "/console/login"},
                    SignOutCase{"no_slash", "inbox", "/console/login"},
                    SignOutCase{"line_break", "/inbox\r\nSet-Cookie: x=1", "/console/login"}),
    case_name<SignOutCase>);

TEST(SignOut, WithoutASessionStillLandsOnTheSignIn) {
    ConsoleServer server;
    Browser browser(server);
    browser.cookies()["harlune_session"] = "left-from-another-run";
    const Reply answer = browser.get("/console/account/sign-out");
    EXPECT_EQ(answer.status, 303);
    EXPECT_EQ(answer.header("location"), "/console/login");
    EXPECT_EQ(browser.cookies().count("harlune_session"), 0U);
}

TEST(Forms, FromAnotherSiteAreRefused) {
    ConsoleServer server;
    Browser browser(server);
    for (const std::string origin : {"http://evil.example", "null", "http://127.0.0.1:1"}) {
        const Reply answer = browser.post_form(
            "/console/login", {{"email", "owner@maple.test"}, {"password", "demo-password"}},
            origin);
        EXPECT_EQ(answer.status, 403) << origin;
        EXPECT_EQ(browser.cookies().count("harlune_session"), 0U) << origin;
    }
}

TEST(Requests, ForAnotherHostNameAreRefused) {
    ConsoleServer server;
    const std::string hosts[] = {"evil.example", "evil.example:" + std::to_string(server.port()),
                                 "127.0.0.1:1"};
    for (const std::string& host : hosts) {
        const Reply answer = exchange(server.port(), "GET", "/api/ping", {{"Host", host}});
        EXPECT_EQ(answer.status, 400) << host;
    }
    const Reply local = exchange(server.port(), "GET", "/api/ping",
                                 {{"Host", "localhost:" + std::to_string(server.port())}});
    EXPECT_EQ(local.status, 200);
}

TEST(Program, EndsWithStatusZeroOnSigterm) {
    ConsoleServer server;
    ASSERT_NE(server.port(), 0);
    EXPECT_EQ(server.stop(), 0);
}

} // namespace
