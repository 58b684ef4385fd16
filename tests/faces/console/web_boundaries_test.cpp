// Where the console's views may go and what they may load, and what reaches the system's opener:
// the corpus of navigations a hostile page tries, as tables.

#include "console/address.h"
#include "console/console_request_guard.h"
#include "console/navigation_policy.h"
#include "console/open_outside.h"
#include "console/person_input.h"
#include "console/rate_budget.h"
#include "support/qt_printing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

using harlune::TopNavigation;

QUrl url(const char* text) {
    return QUrl(QString::fromUtf8(text));
}

struct AllowedCase {
    const char* target;
    bool allowed;
};

TEST(WebBoundaries, ThePaneStaysOnItsConsoleAndTheSignInHosts) {
    const QUrl base = url("http://127.0.0.1:47615/console");
    const AllowedCase cases[] = {
        // The console's own origin, whatever the path.
        {"http://127.0.0.1:47615/console/inbox", true},
        {"http://127.0.0.1:47615/", true},
        {"http://127.0.0.1:47615/console/%2e%2e/api", true},
        // Schemes.
        {"https://127.0.0.1:47615/console", false},
        {"ws://127.0.0.1:47615/console", false},
        {"file:///etc/passwd", false},
        {"qrc:/page/index.html", false},
        {"harlune://app/index.html", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<p>x", false},
        {"blob:http://127.0.0.1:47615/0b5e", false},
        {"about:blank", false},
        {"view-source:http://127.0.0.1:47615/console", false},
        {"filesystem:http://127.0.0.1:47615/temporary/x", false},
        // User information.
        {"http://user@127.0.0.1:47615/console", false},
        {"http://user:pass@127.0.0.1:47615/console", false},
        {"https://accounts.google.com@evil.example/", false},
        {"https://evil.example@accounts.google.com/", false},
        // Ports.
        {"http://127.0.0.1:47616/console", false},
        {"http://127.0.0.1/console", false},
        {"http://127.0.0.1:80/console", false},
        // Loopback spelled otherwise: another origin, or an address that is not the console's.
        {"http://localhost:47615/console", false},
        {"http://[::1]:47615/console", false},
        {"http://[::ffff:127.0.0.1]:47615/console", false},
        {"http://127.0.0.2:47615/console", false},
        {"http://127.0.0.1.:47615/console", false},
        {"http://0.0.0.0:47615/console", false},
        // Encoded dots and look-alike hosts.
        {"http://127%2E0%2E0%2E1:47615/console", true},
        {"https://accounts%2Egoogle%2Ecom/", true},
        {"https://accounts.google.com./", false},
        {"https://accounts.google.com.evil.example/", false},
        {"https://accounts-google.com/", false},
        {"https://xn--accounts-google-com.example/", false},
        {"https://account.google.com/", false},
        {"https://mail.google.com/", false},
        {"https://evil.example/?accounts.google.com", false},
        {"https://evil.example/#accounts.google.com", false},
        {"https://ACCOUNTS.GOOGLE.COM/", true},
        // The sign-in hosts: https on the default port only.
        {"https://accounts.google.com/o/oauth2/auth?x=1", true},
        {"https://accounts.google.com:443/", true},
        {"https://accounts.google.com:8443/", false},
        {"https://accounts.google.com:80/", false},
        {"http://accounts.google.com/", false},
        {"https://login.microsoftonline.com/common", true},
        {"https://login.microsoftonline.com:444/common", false},
        {"https://login.live.com/", true},
        {"https://login.live.com.evil.example/", false},
        {"mailto:help@harlune.test", false},
        {"", false},
    };
    for (const AllowedCase& c : cases) {
        EXPECT_EQ(harlune::pane_navigation_allowed(base, url(c.target)), c.allowed) << c.target;
    }
}

TEST(WebBoundaries, ATlsConsoleKeepsItsOwnPortRule) {
    const QUrl base = url("https://app.example/console");
    const AllowedCase cases[] = {
        {"https://app.example/console/inbox", true},
        {"https://app.example:443/console/inbox", true},
        {"https://app.example:8443/console/inbox", false},
        {"http://app.example/console/inbox", false},
        {"https://app.example.evil.example/console", false},
        {"https://sub.app.example/console", false},
    };
    for (const AllowedCase& c : cases) {
        EXPECT_EQ(harlune::pane_navigation_allowed(base, url(c.target)), c.allowed) << c.target;
    }
}

TEST(WebBoundaries, FramesLoadWebPagesOnly) {
    const AllowedCase cases[] = {
        {"https://widgets.example/frame", true},
        {"http://127.0.0.1:47615/console/frame", true},
        {"about:blank", true},
        {"about:srcdoc", true},
        {"about:config", false},
        {"qrc:/", false},
        {"qrc:/page/index.html", false},
        {"file:///etc/passwd", false},
        {"harlune://app/index.html", false},
        {"data:text/html,<script>top.x=1</script>", false},
        {"blob:https://widgets.example/0b5e", false},
        {"javascript:alert(1)", false},
        {"chrome://version", false},
        {"ftp://example.org/", false},
        {"http:///no-host", false},
    };
    for (const AllowedCase& c : cases) {
        EXPECT_EQ(harlune::frame_navigation_allowed(url(c.target)), c.allowed) << c.target;
    }
}

TEST(WebBoundaries, ConsoleRequestsReachTheWebOnly) {
    struct Case {
        const char* target;
        bool frame;
        bool allowed;
    };
    const Case cases[] = {
        {"https://widgets.example/frame", true, true},
        {"http://127.0.0.1:47615/console", true, true},
        {"qrc:/", true, false},
        {"file:///etc/passwd", true, false},
        {"harlune://app/index.html", true, false},
        {"data:text/html,x", true, false},
        {"https://cdn.example/app.js", false, true},
        {"wss://live.example/socket", false, true},
        {"data:image/png;base64,AAAA", false, true},
        {"blob:https://app.example/0b5e", false, true},
        {"qrc:/qtwebchannel/qwebchannel.js", false, false},
        {"harlune://app/qwebchannel.js", false, false},
        {"file:///etc/passwd", false, false},
        {"ftp://example.org/file", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(harlune::console_request_allowed(url(c.target), c.frame), c.allowed)
            << c.target << (c.frame ? " as a frame" : " as a resource");
    }
}

TEST(WebBoundaries, OnlyTheShownDocumentOrTheProgramMovesTheTop) {
    const QUrl shown = url("http://127.0.0.1:47615/console/account/this-computer");
    struct Case {
        const char* initiator;
        bool by_engine;
        bool allowed;
    };
    const Case cases[] = {
        {"http://127.0.0.1:47615", false, true},
        {"http://127.0.0.1:47615/", false, true},
        {"", true, true},
        // An opaque origin (a sandboxed or data: frame) is told as no origin at all.
        {"", false, false},
        {"http://127.0.0.1:47616", false, false},
        {"http://localhost:47615", false, false},
        {"https://127.0.0.1:47615", false, false},
        {"https://accounts.google.com", false, false},
        {"https://evil.example", true, false},
        {"null", false, false},
        {"qrc:", false, false},
    };
    for (const Case& c : cases) {
        const TopNavigation navigation{url(c.initiator), c.by_engine};
        EXPECT_EQ(harlune::top_navigation_allowed(shown, navigation), c.allowed)
            << c.initiator << (c.by_engine ? " (engine)" : "");
    }
    // On an identity provider's sign-in, its own pages lead back to the console.
    EXPECT_TRUE(harlune::top_navigation_allowed(url("https://accounts.google.com/signin"),
                                                {url("https://accounts.google.com"), false}));
}

TEST(WebBoundaries, WhatReachesTheOpener) {
    struct Case {
        const char* target;
        const char* expected; // empty: nothing
    };
    const Case cases[] = {
        {"https://example.org/harlune-test", "https://example.org/harlune-test"},
        {"https://example.org/a?b=c#d", "https://example.org/a?b=c#d"},
        {"mailto:help@harlune.test", "mailto:help@harlune.test"},
        {"mailto:help@harlune.test?subject=Hi%20there&body=Line%0A2",
         "mailto:help@harlune.test?subject=Hi%20there&body=Line%0A2"},
        {"mailto:help@harlune.test?attach=/etc/passwd", "mailto:help@harlune.test"},
        {"mailto:help@harlune.test?subject=x&attachment=%2Fetc%2Fshadow&cc=b@harlune.test",
         "mailto:help@harlune.test?subject=x&cc=b@harlune.test"},
        {"mailto:help@harlune.test?ATTACH=/etc/passwd&To=c@harlune.test",
         "mailto:help@harlune.test?To=c@harlune.test"},
        {"mailto:help@harlune.test?att%61ch=/etc/passwd&bcc=d@harlune.test",
         "mailto:help@harlune.test?bcc=d@harlune.test"},
        {"mailto:help@harlune.test?subj%65ct=ok", "mailto:help@harlune.test?subject=ok"},
        {"mailto:help@harlune.test?body=a%26attach%3D%2Fetc%2Fpasswd",
         "mailto:help@harlune.test?body=a%26attach%3D%2Fetc%2Fpasswd"},
        {"mailto:help@harlune.test?in-reply-to=x&x-header=y", "mailto:help@harlune.test"},
        {"mailto:help@harlune.test#attach=/etc/passwd", "mailto:help@harlune.test"},
        {"http://example.org/harlune-test", ""},
        // User information before the host: the person would see one site and get another.
        {"https://example.org:443@evil.example/", ""},
        {"https://user@example.org/", ""},
        {"https://user:pass@example.org/", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"ftp://example.org/", ""},
        {"sms:+15550100", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const auto address = harlune::outside_address(url(c.target));
        EXPECT_EQ(harlune::opens_outside(url(c.target)), *c.expected != '\0') << c.target;
        if (*c.expected == '\0') {
            EXPECT_FALSE(address.has_value()) << c.target;
        } else {
            ASSERT_TRUE(address.has_value()) << c.target;
            EXPECT_EQ(address->toString(QUrl::FullyEncoded), QString::fromUtf8(c.expected))
                << c.target;
        }
    }
}

TEST(WebBoundaries, NoAddressLongerThanTheProgramKeepsGoesOut) {
    const QString prefix = QStringLiteral("https://example.org/");
    const auto sized = [&prefix](qsizetype size) {
        return QUrl(prefix + QString(size - prefix.size(), QLatin1Char('a')));
    };
    EXPECT_TRUE(harlune::opens_outside(sized(harlune::kMostAddressText)));
    EXPECT_FALSE(harlune::opens_outside(sized(harlune::kMostAddressText + 1)));
    EXPECT_FALSE(harlune::opens_outside(sized(200 * 1024)));
}

TEST(WebBoundaries, ARateBudgetAllowsAFewAMinute) {
    using namespace std::chrono_literals;
    constexpr std::size_t kPerMinute = 5;
    harlune::RateBudget budget(kPerMinute, 1min);
    const auto start = harlune::RateBudget::Clock::time_point{} + 1h;
    int taken = 0;
    for (int i = 0; i < 80; ++i) {
        taken += budget.take(start + i * 10ms) ? 1 : 0;
    }
    EXPECT_EQ(taken, static_cast<int>(kPerMinute));
    EXPECT_FALSE(budget.take(start + 59s));
    // A minute after the first, one more; the rest of that burst a little later.
    EXPECT_TRUE(budget.take(start + 60s));
    EXPECT_FALSE(budget.take(start + 60s));
    EXPECT_TRUE(budget.take(start + 60s + 10ms));
}

TEST(WebBoundaries, APersonsGestureOpensOneAddressWithinSeconds) {
    using namespace std::chrono_literals;
    const auto start = harlune::Gesture::Clock::time_point{} + 1h;
    struct Case {
        const char* what;
        std::optional<std::chrono::milliseconds> input; // since start; none: no input
        std::chrono::milliseconds spent_at;
        bool spent;
    };
    const Case cases[] = {
        {"no input at all", std::nullopt, 0ms, false},
        {"a click just before", 0ms, 10ms, true},
        {"a click at the edge of its life", 0ms, 5000ms, true},
        {"a click too long ago", 0ms, 5001ms, false},
    };
    for (const Case& c : cases) {
        harlune::Gesture gesture;
        if (c.input) {
            gesture.note(start + *c.input);
        }
        EXPECT_EQ(gesture.spend(start + c.spent_at), c.spent) << c.what;
    }
    // One click, one address: a script's burst after it gets nothing more.
    harlune::Gesture gesture;
    gesture.note(start);
    EXPECT_TRUE(gesture.spend(start + 1ms));
    EXPECT_FALSE(gesture.spend(start + 2ms));
    gesture.note(start + 3s);
    EXPECT_TRUE(gesture.spend(start + 4s));
}

} // namespace
