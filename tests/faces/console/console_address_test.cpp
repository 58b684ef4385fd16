// The console's addresses: which pages the pane may open, where its views may go, and which
// console page an address is.

#include "console/address.h"
#include "console/console_nav.h"
#include "console/console_url.h"
#include "console/dashboard_base.h"
#include "console/navigation_policy.h"
#include "console/open_outside.h"
#include "support/qt_printing.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using harlune::console_url;

QUrl url(const char* text) {
    return QUrl(QString::fromUtf8(text));
}

struct UrlCase {
    const char* base;
    const char* path;
    const char* expected; // the address, or the failure text
};

TEST(ConsoleUrl, JoinsCheckedPathsToCheckedBases) {
    const UrlCase cases[] = {
        {"https://app.example/console", "", "https://app.example/console"},
        {"https://app.example/console", "/inbox", "https://app.example/console/inbox"},
        {"https://app.example:443/console", "/inbox", "https://app.example/console/inbox"},
        {"https://app.example/console", "/chat?new=1", "https://app.example/console/chat?new=1"},
        {"https://app.example/console", "/inbox?app_lang=fr",
         "https://app.example/console/inbox?app_lang=fr"},
        {"http://localhost:5173/console", "/work", "http://localhost:5173/console/work"},
        {"http://127.0.0.1:47615/console", "", "http://127.0.0.1:47615/console"},
        {"http://[::1]:8080/console", "/team", "http://[::1]:8080/console/team"},
        {"http://app.example/console", "", "the dashboard must be served over https"},
        {"http://127.0.0.2/console", "", "the dashboard must be served over https"},
        {"ftp://app.example/console", "", "the dashboard must be served over https"},
        {"app.example/console", "", "the dashboard address is not valid"},
        {"", "", "the dashboard address is not valid"},
        {"https:///console", "", "the dashboard address is not valid"},
        {"https://app.example/console", "inbox", "not a dashboard page"},
        {"https://app.example/console", "//evil.example/x", "not a dashboard page"},
        {"https://app.example/console", "/../admin", "not a dashboard page"},
        {"https://app.example/console", "/search?q=a..b", "not a dashboard page"},
        {"https://app.example/console", "/a\\b", "not a dashboard page"},
        {"https://app.example/console", "/calendar?at=10:30", "not a dashboard page"},
        {"https://app.example/console", "/x:y", "not a dashboard page"},
        {"https://app.example/console", "/%2e%2e/x", "not a dashboard page"},
        {"https://app.example/console", "/%2E%2E/admin", "not a dashboard page"},
        {"https://app.example/console", "/.%2e/admin", "not a dashboard page"},
        {"https://app.example/console", "/a/%2e/b", "not a dashboard page"},
        {"https://app.example/console", "/%2fevil.example/x", "not a dashboard page"},
        {"https://app.example/console", "/a%2Fb", "not a dashboard page"},
        {"https://app.example/console", "/a%5cb", "not a dashboard page"},
        {"https://app.example/console", "/calendar%3a30", "not a dashboard page"},
        {"https://app.example/console", "/calendar?at=10%3a30",
         "https://app.example/console/calendar?at=10%3A30"},
        {"https://app.example/console", "/login?next=%2Fdev%2Flinks",
         "https://app.example/console/login?next=%2Fdev%2Flinks"},
        {"https://app.example/console", "/search?q=%2e%2e", "not a dashboard page"},
        {"https://app.example/console", "/%252e%252e/x", "not a dashboard page"},
        {"https://app.example/console", "/search?q=caf%C3%A9",
         "https://app.example/console/search?q=caf%C3%A9"},
        {"https://app.example/console", "/inbox?x=%20y",
         "https://app.example/console/inbox?x=%20y"},
    };
    for (const UrlCase& c : cases) {
        const auto result = console_url(QString::fromUtf8(c.base), QString::fromUtf8(c.path));
        const QString got = std::holds_alternative<QUrl>(result)
                                ? harlune::address_text(std::get<QUrl>(result))
                                : std::get<QString>(result);
        EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.base << " + " << c.path;
    }
}

TEST(SameOrigin, ComparesSchemeHostAndPortWithDefaults) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"https://app.example/console", "https://app.example/other?x=1", true},
        {"https://app.example/console", "https://app.example:443/console", true},
        {"http://127.0.0.1/console", "http://127.0.0.1:80/x", true},
        {"https://APP.example/a", "https://app.example/b", true},
        {"https://app.example/console", "http://app.example/console", false},
        {"http://127.0.0.1:47615/console", "http://127.0.0.1:47616/console", false},
        {"http://127.0.0.1:47615/console", "http://localhost:47615/console", false},
        {"https://app.example/console", "https://sub.app.example/console", false},
        {"mailto:help@app.example", "mailto:help@app.example", true},
        {"https://app.example/", "mailto:help@app.example", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(harlune::same_origin(url(c.a), url(c.b)), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(harlune::same_origin(url(c.b), url(c.a)), c.same) << c.b << " / " << c.a;
    }
}

TEST(PaneNavigation, StaysOnTheConsoleAndTheSignInHosts) {
    const QUrl base = url("http://127.0.0.1:47615/console");
    struct Case {
        const char* target;
        bool allowed;
    };
    const Case cases[] = {
        {"http://127.0.0.1:47615/console/inbox", true},
        {"http://127.0.0.1:47615/api/ping", true},
        {"http://127.0.0.1:47615/", true},
        {"https://accounts.google.com/o/oauth2/auth?x=1", true},
        {"https://login.microsoftonline.com/common", true},
        {"https://login.live.com/", true},
        {"http://accounts.google.com/", false},
        {"https://accounts.google.com.evil.example/", false},
        {"https://evil.example/?accounts.google.com", false},
        {"https://mail.google.com/", false},
        {"http://127.0.0.1:47616/console/inbox", false},
        {"http://localhost:47615/console", false},
        {"https://example.org/harlune-test", false},
        {"mailto:help@harlune.test", false},
        {"javascript:alert(1)", false},
        {"about:blank", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(harlune::pane_navigation_allowed(base, url(c.target)), c.allowed) << c.target;
    }
}

TEST(OpenOutside, OnlyHttpsAndMail) {
    struct Case {
        const char* target;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.org/harlune-test", true},
        {"mailto:help@harlune.test", true},
        {"http://example.org/harlune-test", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(harlune::opens_outside(url(c.target)), c.opens) << c.target;
    }
}

TEST(ConsoleNav, ThePathOfAnAddressBelowTheBase) {
    const QUrl base = url("https://app.example/console");
    struct Case {
        const char* address;
        std::optional<const char*> path;
    };
    const Case cases[] = {
        {"https://app.example/console", ""},
        {"https://app.example/console/", ""},
        {"https://app.example/console/inbox?app_lang=fr", "/inbox?app_lang=fr"},
        {"https://app.example/console/inbox?moved=1#top", "/inbox?moved=1#top"},
        {"https://app.example:443/console/work", "/work"},
        {"https://app.example/console/account/this-computer/connect/hl_ct_abc",
         "/account/this-computer/connect/hl_ct_abc"},
        {"https://app.example/console?x=1", std::nullopt},
        {"https://app.example/console#top", std::nullopt},
        {"https://app.example/consoles", std::nullopt},
        {"https://app.example/other", std::nullopt},
        {"http://app.example/console/inbox", std::nullopt},
        {"https://accounts.google.com/console/inbox", std::nullopt},
        {"https://app.example:8443/console/inbox", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto path = harlune::console_nav_path(base, url(c.address));
        if (c.path) {
            ASSERT_TRUE(path.has_value()) << c.address;
            EXPECT_EQ(*path, QString::fromUtf8(*c.path)) << c.address;
        } else {
            EXPECT_FALSE(path.has_value()) << c.address << " gave " << path->toStdString();
        }
    }
}

TEST(ConsoleNav, OnlyTheConnectPagesOwnTokenAddressHandsOverAToken) {
    const struct {
        const char* path;
        bool token;
    } cases[] = {
        {"/account/this-computer/connect/hl_ct_abc", true},
        {"/account/this-computer/connect/", true},
        {"/account/this-computer?app_lang=en", false},
        {"/account/this-computer", false},
        {"/account/this-computer/connected", false},
        {"/account/other/connect/hl_ct_abc", false},
        {"/login?next=%2Faccount%2Fthis-computer%2Fconnect%2Fhl_ct_abc", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(harlune::hands_over_token(QString::fromUtf8(c.path)), c.token) << c.path;
    }
}

TEST(DashboardBase, TheAgentsAddressElseTheServiceLessApi) {
    harlune::Status with_url;
    with_url.dashboard_url = QStringLiteral("https://org.example/console");
    const harlune::Status without_url;
    struct Case {
        std::optional<harlune::Status> status;
        const char* server;
        const char* base;
    };
    const Case cases[] = {
        {std::nullopt, "https://app.example/api", "https://app.example/console"},
        {std::nullopt, "http://127.0.0.1:47615/api", "http://127.0.0.1:47615/console"},
        {std::nullopt, "https://app.example/v2", "https://app.example/v2/console"},
        {std::nullopt, "https://app.example/api/api", "https://app.example/api/console"},
        {without_url, "https://app.example/api", "https://app.example/console"},
        {with_url, "https://app.example/api", "https://org.example/console"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(harlune::dashboard_base_of(c.status, QString::fromUtf8(c.server)),
                  QString::fromUtf8(c.base))
            << c.server;
    }
}

} // namespace
