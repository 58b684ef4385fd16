// Which server addresses the agent accepts, and the console it derives from each.

#include "server_address.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

using harlune::agent::Failure;
using harlune::agent::FailureKind;
using harlune::agent::ServerAddress;

TEST(ServerAddress, AcceptsHttpsAndPlainHttpToThisComputerOnly) {
    struct Case {
        const char* text;
        // Empty when the address is refused.
        std::string console;
    };
    const Case cases[] = {
        {"https://harlune.example/api", "https://harlune.example/console"},
        {"  https://harlune.example/api/  ", "https://harlune.example/console"},
        {"HTTPS://Harlune.Example/api", "https://harlune.example/console"},
        {"https://harlune.example:8443/eu/api", "https://harlune.example:8443/eu/console"},
        {"https://harlune.example", "https://harlune.example/console"},
        {"https://harlune.example/apiv2", "https://harlune.example/apiv2/console"},
        {"http://127.0.0.1:8080/api", "http://127.0.0.1:8080/console"},
        {"http://127.8.9.10/api", "http://127.8.9.10/console"},
        {"http://[::1]:9000/api", "http://[::1]:9000/console"},
        {"http://LOCALHOST/api", "http://localhost/console"},
        {"http://harlune.example/api", ""},
        {"http://192.168.1.20/api", ""},
        {"http://localhost.harlune.example/api", ""},
        {"http://[::2]/api", ""},
        {"ftp://harlune.example/api", ""},
        {"file:///etc/passwd", ""},
        {"https://user:secret@harlune.example/api", ""},
        {"https://harlune.example/api?x=1", ""},
        {"https://harlune.example/api#top", ""},
        {"harlune.example/api", ""},
        {"https://", ""},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        const auto parsed = ServerAddress::parse(QString::fromUtf8(row.text));
        if (row.console.empty()) {
            ASSERT_TRUE(std::holds_alternative<Failure>(parsed));
            const Failure& failure = std::get<Failure>(parsed);
            EXPECT_EQ(failure.kind, FailureKind::Install);
            EXPECT_EQ(failure.text().rfind("[install] ", 0), 0u) << failure.text();
        } else {
            ASSERT_TRUE(std::holds_alternative<ServerAddress>(parsed))
                << std::get<Failure>(parsed).text();
            EXPECT_EQ(std::get<ServerAddress>(parsed).console(), row.console);
        }
    }
}

} // namespace
