#include "support/case_name.h"
#include "support/console_server.h"

#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace {

using json = nlohmann::json;

json enrol(const ConsoleServer& server, const std::string& secret, int& status) {
    const Reply answer = api(server, "POST", "enrol", {{"secret", secret}, {"computer", "Desk"}});
    status = answer.status;
    return answer.json();
}

TEST(ConnectToken, HasTheFormTheWindowReads) {
    ConsoleServer server;
    Browser browser = signed_in_browser(server, "member@maple.test");
    const json minted = browser.post_json("/console/account/this-computer/token", "{}").json();
    const std::string token = minted.at("token").get<std::string>();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^hl_ct_[A-Za-z0-9_-]{16,128}$"))
                    .match(QString::fromStdString(token))
                    .hasMatch())
        << token;
    EXPECT_EQ(minted.at("path"), "/account/this-computer/connect/" + token);
}

TEST(ConnectToken, ConnectsOnceForThePersonWhoMadeIt) {
    ConsoleServer server;
    Browser member = signed_in_browser(server, "member@maple.test");
    Browser owner = signed_in_browser(server, "owner@birch.test");
    const std::string member_token = connect_token(member);
    const std::string owner_token = connect_token(owner);

    int status = 0;
    const json first = enrol(server, member_token, status);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(first.at("person_id"), "p_maple_member");
    EXPECT_EQ(first.at("org_id"), "org_maple");
    EXPECT_EQ(first.at("computer"), "Desk");
    EXPECT_EQ(first.at("dashboard_url"), server.origin() + "/console");
    EXPECT_EQ(first.at("computer_id").get<std::string>().rfind("cmp_", 0), 0U);

    const json second = enrol(server, member_token, status);
    EXPECT_EQ(status, 403);
    EXPECT_EQ(second.at("error"), "this connect link was already used");

    const json other = enrol(server, owner_token, status);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(other.at("person_id"), "p_birch_owner");
    EXPECT_EQ(other.at("org_id"), "org_birch");
    EXPECT_NE(other.at("token"), first.at("token"));
}

TEST(ConnectToken, ExpiresAfterItsLifetime) {
    ConsoleServer server({QStringLiteral("--test-token-lifetime"), QStringLiteral("0")});
    Browser browser = signed_in_browser(server, "member@maple.test");
    int status = 0;
    const json answer = enrol(server, connect_token(browser), status);
    EXPECT_EQ(status, 403);
    EXPECT_EQ(answer.at("error"), "this connect link has expired");
}

TEST(ConnectToken, IsMadeOnlyForASignedInSameOriginPost) {
    ConsoleServer server;
    Browser stranger(server);
    EXPECT_EQ(stranger.post_json("/console/account/this-computer/token", "{}").status, 401);

    Browser browser = signed_in_browser(server, "member@maple.test");
    EXPECT_EQ(browser.post_json("/console/account/this-computer/token", "{}", "http://evil.example")
                  .status,
              403);
    EXPECT_EQ(browser.get("/console/account/this-computer/token").status, 405);
}

struct RefusedCase {
    const char* name;
    std::string secret;
    std::string error;
};

class RefusedSecret : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedSecret, ConnectsNothing) {
    ConsoleServer server;
    int status = 0;
    const json answer = enrol(server, GetParam().secret, status);
    EXPECT_EQ(status, GetParam().error == "secret is missing" ? 400 : 403);
    EXPECT_EQ(answer.at("error"), GetParam().error);
    EXPECT_FALSE(answer.contains("token"));
}

INSTANTIATE_TEST_SUITE_P(
    Secrets, RefusedSecret,
    testing::Values(RefusedCase{"unknown_token", "hl_ct_AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
                                "this connect link is not valid"},
                    RefusedCase{"bad_code", "123456", "this code is not valid or has expired"},
                    RefusedCase{"five_digits", "12345", "this connect link is not valid"},
                    RefusedCase{"empty", "", "secret is missing"}),
    case_name<RefusedCase>);

TEST(EnrolCode, ConnectsOnceForTheChosenPerson) {
    ConsoleServer server;
    Browser admin = signed_in_browser(server, "admin@maple.test");
    const std::string code = control_done(admin, "make_code", {{"person", "p_maple_viewer"}});
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{6}$"))
                    .match(QString::fromStdString(code))
                    .hasMatch())
        << code;

    int status = 0;
    const json answer = enrol(server, code, status);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(answer.at("person_id"), "p_maple_viewer");
    enrol(server, code, status);
    EXPECT_EQ(status, 403);
}

TEST(EnrolCode, ExpiresAfterItsLifetime) {
    ConsoleServer server({QStringLiteral("--test-token-lifetime"), QStringLiteral("0")});
    Browser admin = signed_in_browser(server, "admin@maple.test");
    const std::string code = control_done(admin, "make_code", {{"person", "p_maple_admin"}});
    int status = 0;
    const json answer = enrol(server, code, status);
    EXPECT_EQ(status, 403);
    EXPECT_EQ(answer.at("error"), "this code is not valid or has expired");
}

TEST(EnrolCode, IsMadeOnlyForAPersonOfTheOwnOrganization) {
    ConsoleServer server;
    Browser admin = signed_in_browser(server, "admin@maple.test");
    const Reply page = control(admin, "make_code", {{"person", "p_birch_owner"}});
    EXPECT_EQ(page.status, 400);
    EXPECT_EQ(made_secret(page), "");
}

struct PastedCase {
    const char* name;
    // How the pasted text is made from the invitation link.
    std::string (*paste)(const std::string& link);
};

class Invitation : public testing::TestWithParam<PastedCase> {};

TEST_P(Invitation, ConnectsOnceForTheInvitedPerson) {
    ConsoleServer server;
    Browser owner = signed_in_browser(server, "owner@maple.test");
    const std::string link = control_done(owner, "make_invitation", {{"person", "p_maple_member"}});
    ASSERT_EQ(link.rfind(server.origin() + "/console/join/hl_inv_", 0), 0U) << link;

    const json body = {{"link", GetParam().paste(link)}, {"computer", "Laptop"}};
    const Reply first = api(server, "POST", "connect", body);
    EXPECT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.json().at("person_id"), "p_maple_member");
    EXPECT_EQ(first.json().at("computer"), "Laptop");

    const Reply second = api(server, "POST", "connect", body);
    EXPECT_EQ(second.status, 403);
    EXPECT_EQ(second.json().at("error"), "this invitation was already used");
}

INSTANTIATE_TEST_SUITE_P(
    Pasted, Invitation,
    testing::Values(PastedCase{"link",
                               [](const std::string& link) {
                                   return link;
                               }},
                    PastedCase{"link_with_spaces",
                               [](const std::string& link) {
                                   return "  " + link + "\n";
                               }},
                    PastedCase{"bare_token",
                               [](const std::string& link) {
                                   return link.substr(link.rfind('/') + 1);
                               }},
                    PastedCase{"command_line",
                               [](const std::string& link) {
                                   return "\"C:\\Harlune\\harlune-agent.exe\" enrol " +
                                          link.substr(link.rfind('/') + 1);
                               }}),
    case_name<PastedCase>);

TEST(Invitation, TheJoinPageShowsTheLinkWithoutSpendingIt) {
    ConsoleServer server;
    Browser owner = signed_in_browser(server, "owner@maple.test");
    const std::string link = control_done(owner, "make_invitation", {{"person", "p_maple_member"}});
    Browser invited(server);
    const Reply page = invited.get(link.substr(server.origin().size()));
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find(link), std::string::npos);
    EXPECT_EQ(api(server, "POST", "connect", {{"link", link}}).status, 200);
}

TEST(Invitation, TextThatIsNoInvitationIsRefused) {
    ConsoleServer server;
    for (const std::string text :
         {"https://example.org/harlune", "hello", "https://example.org/join/", "1234567"}) {
        const Reply answer = api(server, "POST", "connect", {{"link", text}});
        EXPECT_EQ(answer.status, 400) << text;
        EXPECT_EQ(answer.json().at("error"), "this is not a Harlune invitation link or code");
    }
}

TEST(ConnectPage, NamesTheSessionWithItsWords) {
    struct Case {
        std::string email;
        std::string mark;
    };
    const Case cases[] = {
        {"member@maple.test",
         "/account/this-computer/session/p_maple_member/org_maple/open.member"},
        {"owner@birch.test", "/account/this-computer/session/p_birch_owner/org_birch/locked.owner"},
        {"staff@harlune.test",
         "/account/this-computer/session/p_hq_staff/org_hq/open.owner.staff.hq"},
    };
    ConsoleServer server;
    for (const Case& given : cases) {
        Browser browser = signed_in_browser(server, given.email);
        const Reply page = browser.get("/console/account/this-computer");
        EXPECT_EQ(page.status, 200);
        EXPECT_NE(page.body.find("data-session=\"" + given.mark + "\""), std::string::npos)
            << given.email;
        EXPECT_NE(page.body.find("<title>Connect this computer · Harlune</title>"),
                  std::string::npos);
    }
}

TEST(ConnectPage, SignedOutLeadsToTheSignInAndBack) {
    ConsoleServer server;
    Browser browser(server);
    const Reply page = browser.get("/console/account/this-computer");
    EXPECT_EQ(page.status, 303);
    EXPECT_EQ(page.header("location"), "/console/login?next=%2Faccount%2Fthis-computer");
}

} // namespace
