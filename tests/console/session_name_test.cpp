// Inside the app, the console names its session on every page, so that the window follows whoever
// signed in even when it missed a page; outside the app it never does.

#include "support/console_server.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kMemberMark =
    "data-mark=\"/console/account/this-computer/session/p_maple_member/org_maple/open.member\"";
const std::string kBirchMark =
    "data-mark=\"/console/account/this-computer/session/p_birch_owner/org_birch/locked.owner\"";

bool names(const Reply& page, const std::string& mark) {
    return page.body.find("id=\"session-name\"") != std::string::npos &&
           page.body.find(mark) != std::string::npos;
}

bool names_any(const Reply& page) {
    return page.body.find("id=\"session-name\"") != std::string::npos;
}

// A browser inside the app: the app's page script has set its cookie on the console.
void in_app(Browser& browser) {
    browser.cookies()["harlune_app"] = "desktop";
}

TEST(SessionName, EveryPageInsideTheAppNamesIt) {
    ConsoleServer server;
    Browser browser(server);
    in_app(browser);
    ASSERT_EQ(browser.sign_in("member@maple.test").status, 303);
    const Reply first = browser.get("/console");
    EXPECT_EQ(first.status, 200);
    EXPECT_TRUE(names(first, kMemberMark)) << first.body;
    EXPECT_TRUE(names(browser.get("/console/inbox"), kMemberMark));
    EXPECT_TRUE(names(browser.get("/console"), kMemberMark));
}

TEST(SessionName, EverySignInIsNamedAgainWithItsOwnPerson) {
    ConsoleServer server;
    Browser browser(server);
    in_app(browser);
    ASSERT_EQ(browser.sign_in("member@maple.test").status, 303);
    EXPECT_TRUE(names(browser.get("/console/inbox"), kMemberMark));
    EXPECT_EQ(browser.get("/console/account/sign-out").status, 303);
    ASSERT_EQ(browser.sign_in("owner@birch.test").status, 303);
    const Reply page = browser.get("/console/account");
    EXPECT_TRUE(names(page, kBirchMark)) << page.body;
}

TEST(SessionName, TheConnectPageNamesItItself) {
    ConsoleServer server;
    Browser browser(server);
    in_app(browser);
    ASSERT_EQ(browser.sign_in("member@maple.test").status, 303);
    const Reply connect = browser.get("/console/account/this-computer");
    EXPECT_FALSE(names_any(connect));
    EXPECT_NE(connect.body.find("data-session="), std::string::npos);
}

TEST(SessionName, OutsideTheAppNoPageNamesIt) {
    ConsoleServer server;
    Browser browser(server);
    ASSERT_EQ(browser.sign_in("member@maple.test").status, 303);
    EXPECT_FALSE(names_any(browser.get("/console")));
    // Shown inside the app later, the same session is named there.
    in_app(browser);
    EXPECT_TRUE(names(browser.get("/console/inbox"), kMemberMark));
}

TEST(SessionName, SignedOutPagesNameNothing) {
    ConsoleServer server;
    Browser browser(server);
    in_app(browser);
    EXPECT_FALSE(names_any(browser.get("/console/login")));
    EXPECT_FALSE(names_any(browser.get("/console/signup")));
}

} // namespace
