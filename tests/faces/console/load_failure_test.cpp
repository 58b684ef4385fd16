// Which ends of a load in the console pane the page hears of as failures, and in which words.

#include "console/load_failure.h"
#include "support/qt_printing.h"

#include <gtest/gtest.h>

namespace {

using harlune::FinishedLoad;
using harlune::LoadErrorDomain;

TEST(ConsoleLoadFailure, PagesOfTheConsoleAreNoFailure) {
    const FinishedLoad cases[] = {
        {false, LoadErrorDomain::None, 0, {}, false},
        {false, LoadErrorDomain::HttpStatus, 200, {}, false},
        // The console's own pages that refuse the person or know no such page.
        {true, LoadErrorDomain::HttpStatus, 403, QStringLiteral("Forbidden"), false},
        {true, LoadErrorDomain::HttpStatus, 404, QStringLiteral("Not Found"), false},
        // Cut short by another load, or by the pane's navigation rule.
        {true, LoadErrorDomain::Internal, -3, QStringLiteral("net::ERR_ABORTED"), false},
        {true, LoadErrorDomain::Connection, -3, QStringLiteral("net::ERR_ABORTED"), false},
    };
    for (const FinishedLoad& load : cases) {
        EXPECT_EQ(harlune::load_failure_text(load), std::nullopt) << load.code;
    }
}

TEST(ConsoleLoadFailure, WhatLeavesNoConsolePageIsWordedByKind) {
    struct Case {
        FinishedLoad load;
        QString text;
    };
    const Case cases[] = {
        {{true, LoadErrorDomain::Connection, -102, QStringLiteral("net::ERR_CONNECTION_REFUSED"),
          true},
         QStringLiteral("[network] the console page could not load: "
                        "net::ERR_CONNECTION_REFUSED (-102)")},
        {{true, LoadErrorDomain::Dns, -105, QStringLiteral("net::ERR_NAME_NOT_RESOLVED"), true},
         QStringLiteral("[network] the console page could not load: "
                        "net::ERR_NAME_NOT_RESOLVED (-105)")},
        {{true, LoadErrorDomain::Certificate, -202,
          QStringLiteral("net::ERR_CERT_AUTHORITY_INVALID"), true},
         QStringLiteral("[network] the console page could not load: "
                        "net::ERR_CERT_AUTHORITY_INVALID (-202)")},
        {{true, LoadErrorDomain::Connection, -118, {}, true},
         QStringLiteral("[timeout] the console page could not load: no reason given (-118)")},
        {{true, LoadErrorDomain::Internal, -300, QStringLiteral("net::ERR_INVALID_URL"), true},
         QStringLiteral("[unknown] the console page could not load: net::ERR_INVALID_URL (-300)")},
        // A server error, whether the server drew its own page or left it to the engine.
        {{true, LoadErrorDomain::HttpStatus, 502, QStringLiteral("Bad Gateway"), false},
         QStringLiteral("[unknown] the console answered with the HTTP status 502")},
        {{false, LoadErrorDomain::HttpStatus, 500, {}, false},
         QStringLiteral("[unknown] the console answered with the HTTP status 500")},
        // An empty answer leaves the engine to draw its own page.
        {{true, LoadErrorDomain::HttpStatus, 404, {}, true},
         QStringLiteral("[unknown] the console answered with the HTTP status 404")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(harlune::load_failure_text(c.load), c.text);
    }
}

TEST(ConsoleLoadFailure, WhatIsCutShortOrRefusedByTheRules) {
    struct Case {
        FinishedLoad load;
        bool cut_short;
        bool refused;
    };
    const Case cases[] = {
        {{true, LoadErrorDomain::Internal, -3, QStringLiteral("net::ERR_ABORTED"), false},
         true,
         false},
        {{true, LoadErrorDomain::Connection, -20, QStringLiteral("net::ERR_BLOCKED_BY_CLIENT"),
          true},
         false,
         true},
        {{true, LoadErrorDomain::Connection, -102, QStringLiteral("net::ERR_CONNECTION_REFUSED"),
          true},
         false,
         false},
        {{false, LoadErrorDomain::None, 0, {}, false}, false, false},
        // A status code that happens to read as an engine's code is still a status.
        {{true, LoadErrorDomain::HttpStatus, -3, {}, false}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(harlune::cut_short(c.load), c.cut_short) << c.load.code;
        EXPECT_EQ(harlune::refused_by_rule(c.load), c.refused) << c.load.code;
    }
}

} // namespace
