#include "protocol/agent_line.h"
#include "support/qt_printing.h"

#include <QString>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;
using harlune::AgentEvent;
using harlune::AgentLine;
using harlune::AgentNoise;
using harlune::AgentReply;
using harlune::noise_excerpt;
using harlune::NotUtf8;
using harlune::read_agent_line;
using harlune::RepeatedKey;
using json = nlohmann::json;

// What one line reads as, in a form that compares and prints whole.
struct Reads {
    enum class Kind { Event, Success, Failure, Noise, NotUtf8 };
    Kind kind = Kind::Noise;
    std::string name;  // event
    std::string value; // event data or reply result, as compact JSON
    std::vector<RepeatedKey> repeated;
    std::uint64_t id = 0;
    std::string text; // failure or noise

    friend bool operator==(const Reads&, const Reads&) = default;
};

void PrintTo(const Reads& reads, std::ostream* os) {
    static const char* const kinds[] = {"event", "success", "failure", "noise", "not UTF-8"};
    *os << kinds[static_cast<int>(reads.kind)] << " name=\"" << reads.name
        << "\" value=" << reads.value << " id=" << reads.id << " text=\"" << reads.text
        << "\" repeated=[";
    for (const RepeatedKey& entry : reads.repeated) {
        *os << " \"" << entry.object << "\":\"" << entry.key << '"';
    }
    *os << " ]";
}

std::string compact(std::string_view json_text) {
    return json::parse(json_text).dump();
}

Reads event(std::string name, std::string_view data = "null",
            std::vector<RepeatedKey> repeated = {}) {
    return {Reads::Kind::Event, std::move(name), compact(data), std::move(repeated), 0, {}};
}
Reads success(std::uint64_t id, std::string_view result = "null") {
    return {Reads::Kind::Success, {}, compact(result), {}, id, {}};
}
Reads failure(std::uint64_t id, std::string text) {
    return {Reads::Kind::Failure, {}, {}, {}, id, std::move(text)};
}
// The kept text is the trimmed line.
Reads noise(std::string text) {
    return {Reads::Kind::Noise, {}, {}, {}, 0, std::move(text)};
}
Reads not_utf8() {
    return {Reads::Kind::NotUtf8, {}, {}, {}, 0, {}};
}

Reads reads_of(const AgentLine& line) {
    if (const auto* e = std::get_if<AgentEvent>(&line)) {
        return {Reads::Kind::Event,
                e->name.toStdString(),
                e->data.dump(),
                e->repeated_in_data.written_out(),
                0,
                {}};
    }
    if (const auto* reply = std::get_if<AgentReply>(&line)) {
        if (reply->outcome.ok) {
            return {Reads::Kind::Success, {}, reply->outcome.value.dump(), {}, reply->id, {}};
        }
        return {Reads::Kind::Failure, {}, {}, {}, reply->id, reply->outcome.failure.toStdString()};
    }
    if (const auto* other = std::get_if<AgentNoise>(&line)) {
        return noise(other->text.toStdString());
    }
    return not_utf8();
}

struct LineCase {
    const char* name;
    std::string_view line; // without its line feed
    Reads expected;
};

void expect_reads(const std::vector<LineCase>& cases) {
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reads_of(read_agent_line(c.line)), c.expected);
    }
}

TEST(AgentLine, Events) {
    expect_reads({
        {"without data", R"({"event":"ready"})", event("ready")},
        {"with data", R"({"event":"status","data":{"enrolled":true,"capture":{"state":"off"}}})",
         event("status", R"({"enrolled":true,"capture":{"state":"off"}})")},
        {"with data null", R"({"event":"ready","data":null})", event("ready")},
        {"data of another type", R"({"event":"progress","data":[1,"two",3.5]})",
         event("progress", R"([1,"two",3.5])")},
        {"empty name", R"({"event":"","data":false})", event("", "false")},
        {"also a valid reply", R"({"id":7,"ok":true,"result":1,"event":"ready","data":2})",
         event("ready", "2")},
        {"id of any type", R"({"event":"ready","id":"7"})", event("ready")},
        {"unknown keys of any type", R"({"ts":1.5,"event":"ready","extra":[{"x":null}]})",
         event("ready")},
        {"white space between tokens", R"( { "event" : "ready" , "data" : { "a" : 1 } } )",
         event("ready", R"({"a":1})")},
        {"event null is absent", R"({"event":null,"id":3,"ok":true})", success(3)},
    });
}

TEST(AgentLine, Replies) {
    expect_reads({
        {"ok with result", R"({"id":3,"ok":true,"result":{"steps":[1,2],"apps":null}})",
         success(3, R"({"steps":[1,2],"apps":null})")},
        {"ok without result", R"({"id":3,"ok":true})", success(3)},
        {"ok with null result", R"({"id":3,"ok":true,"result":null})", success(3)},
        {"ok with false result", R"({"id":3,"ok":true,"result":false})", success(3, "false")},
        {"ok ignores error", R"({"id":3,"ok":true,"error":"x"})", success(3)},
        {"keys in any order", R"({"result":"r","ok":true,"id":3})", success(3, R"("r")")},
        {"refused with text",
         "{\"id\":4,\"ok\":false,\"error\":\"code \\\"12\\\" expired\\nask again, caf\u00e9\"}",
         failure(4, "code \"12\" expired\nask again, caf\u00e9")},
        {"refused with empty text", R"({"id":4,"ok":false,"error":""})", failure(4, "")},
        {"refused without error", R"({"id":4,"ok":false})", failure(4, "the agent refused")},
        {"refused with null error", R"({"id":4,"ok":false,"error":null})",
         failure(4, "the agent refused")},
        {"refused ignores result", R"({"id":4,"ok":false,"result":1})",
         failure(4, "the agent refused")},
        {"id 0", R"({"id":0,"ok":true})", success(0)},
        {"id 2^53+1", R"({"id":9007199254740993,"ok":true})", success(9007199254740993u)},
        {"largest id", R"({"id":18446744073709551615,"ok":false})",
         failure(18446744073709551615u, "the agent refused")},
    });
}

TEST(AgentLine, OtherLinesAreNoise) {
    const std::vector<std::string_view> lines = {
        R"({"id":"7","ok":true})",
        R"({"id":7.0,"ok":true})",
        R"({"id":-1,"ok":true})",
        R"({"id":1e3,"ok":true})",
        R"({"id":18446744073709551616,"ok":true})",
        R"({"id":null,"ok":true})",
        R"({"id":[7],"ok":true})",
        R"({"ok":true,"result":1})",
        R"({"id":5})",
        R"({"id":5,"ok":null})",
        R"({"id":5,"ok":"true"})",
        R"({"id":5,"ok":1})",
        R"({"id":5,"ok":false,"error":42})",
        R"({"id":5,"ok":false,"error":{"text":"x"}})",
        R"({"event":42})",
        R"({"event":["ready"]})",
        R"({"event":"ready","ok":"yes"})",
        R"({"event":"ready","error":7})",
        R"({"event":null})",
        R"({"id":5,"ok":true,"ok":false})",
        R"({"id":5,"id":6,"ok":true})",
        R"({"id":5,"ok":true,"id":5})",
        R"({"id":5,"ok":true,"result":1,"result":1})",
        R"({"id":5,"ok":false,"error":"a","error":"b"})",
        R"({"event":"a","event":"b"})",
        R"({"event":"x","data":1,"data":2})",
        R"({"event":"ready","id":1,"id":1})",
        R"({"event":"\ud800"})",
        R"({"id":5,"ok":true} x)",
        R"({"id":5,"ok":true},)",
        R"({"id":5,"ok":true}{"id":6,"ok":true})",
        R"({"id":5,"ok":true)",
        R"([{"id":5,"ok":true}])",
        R"("ready")",
        "null",
        "42",
        "{}",
        "starting up, please wait",
        "",
        "{\"id\":5,\"ok\":true}\0 more"sv,
    };
    std::vector<LineCase> cases;
    for (std::string_view line : lines) {
        // A NUL byte is not white space, so the whole line is kept.
        cases.push_back({line.data(), line, noise(std::string(line))});
    }
    expect_reads(cases);
}

TEST(AgentLine, WhiteSpaceAroundIsTrimmed) {
    expect_reads({
        {"carriage return before the line feed", "{\"event\":\"ready\"}\r", event("ready")},
        {"spaces and tabs", " \t{\"id\":5,\"ok\":true}\t ", success(5)},
        {"no-break and ideographic spaces", "\u00a0{\"event\":\"ready\"}\u3000", event("ready")},
        {"em space and next line", "\u2003\u0085{\"id\":5,\"ok\":true}\u2003", success(5)},
        {"all of them with a carriage return", "\u3000\t {\"event\":\"ready\"} \u00a0\r",
         event("ready")},
        {"inside texts kept", R"({"event":" ready ","data":"\t"})", event(" ready ", R"("\t")")},
        {"noise kept trimmed", "\t  hello   agent \u3000\r", noise("hello   agent")},
        {"white space only", " \t\u00a0\r", noise("")},
        {"zero-width space is not white space", "\u200b{\"event\":\"ready\"}",
         noise("\u200b{\"event\":\"ready\"}")},
    });
}

TEST(AgentLine, InvalidUtf8EndsTheReading) {
    expect_reads({
        {"lone FF", "\xFF"sv, not_utf8()},
        {"overlong NUL", "{\"event\":\"\xC0\x80\"}"sv, not_utf8()},
        {"encoded surrogate", "{\"event\":\"\xED\xA0\x80\"}"sv, not_utf8()},
        {"truncated inside", "{\"event\":\"caf\xC3\"}"sv, not_utf8()},
        {"truncated at the end", "hello \xE2\x82"sv, not_utf8()},
        {"in an ignored key", "{\"id\":5,\"ok\":true,\"x\":\"\xFE\"}"sv, not_utf8()},
        {"with white space and a carriage return", "  \xFF  \r"sv, not_utf8()},
    });
}

TEST(AgentLine, RepeatedKeysInsideTheDataAreNotedRelativeToIt) {
    expect_reads({
        {"at the top of the data",
         R"({"event":"status","data":{"enrolled":true,"enrolled":false}})",
         event("status", R"({"enrolled":false})", {{"", "enrolled"}})},
        {"in a nested object",
         R"({"event":"status","data":{"capture":{"state":"off","state":"paused"}}})",
         event("status", R"({"capture":{"state":"paused"}})", {{"/capture", "state"}})},
        {"in an array element", R"({"event":"x","data":[{"k":1},{"k":2,"k":3}]})",
         event("x", R"([{"k":1},{"k":3}])", {{"/1", "k"}})},
        {"under a key needing escapes", R"({"event":"x","data":{"a/b~c":{"k":1,"k":2}}})",
         event("x", R"({"a/b~c":{"k":2}})", {{"/a~1b~0c", "k"}})},
        {"under a key named data", R"({"event":"x","data":{"data":{"k":1,"k":2}}})",
         event("x", R"({"data":{"k":2}})", {{"/data", "k"}})},
        {"outside the data", R"({"event":"x","extra":{"k":1,"k":2},"data":{}})", event("x", "{}")},
        {"beside the data with a longer name", R"({"event":"x","database":{"k":1,"k":2}})",
         event("x")},
        {"unknown key at the top", R"({"event":"x","note":1,"note":2})", event("x")},
        {"unknown key at the top of a reply", R"({"id":5,"ok":true,"note":1,"note":2})",
         success(5)},
        {"inside a reply's result", R"({"id":5,"ok":true,"result":{"k":1,"k":2}})",
         success(5, R"({"k":2})")},
    });
}

TEST(AgentLine, NoiseExcerptKeepsTwoHundredCharacters) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString a199(199, QLatin1Char('a'));
    struct Case {
        const char* name;
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {"empty", QString(), QString()},
        {"short", QStringLiteral("agent says hi"), QStringLiteral("agent says hi")},
        {"exactly 200", a199 + QLatin1Char('b'), a199 + QLatin1Char('b')},
        {"201 ASCII", a199 + QStringLiteral("bc"), a199 + QLatin1Char('b')},
        {"emoji as the 200th", a199 + emoji, a199 + emoji},
        {"emoji as the 200th, then more", a199 + emoji + QStringLiteral("cd"), a199 + emoji},
        {"accented letter as the 200th", a199 + QString::fromUtf8("\u00e9xyz"),
         a199 + QString::fromUtf8("\u00e9")},
        {"only emoji", emoji.repeated(250), emoji.repeated(200)},
        {"emoji then ASCII", emoji.repeated(100) + QString(150, QLatin1Char('z')),
         emoji.repeated(100) + QString(100, QLatin1Char('z'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(noise_excerpt(c.text), c.expected);
    }
}

} // namespace
