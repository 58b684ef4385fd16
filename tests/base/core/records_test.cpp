#include "core/records.h"
#include "json/strict_json.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

namespace harlune {

// Whole records in failure messages rather than their bytes.
static void PrintTo(const Capture& capture, std::ostream* os) {
    *os << "{state=\"" << capture.state.toStdString() << "\" until="
        << (capture.until ? '"' + capture.until->toStdString() + '"' : std::string("none"))
        << " queued=" << capture.queued << '}';
}

static void PrintTo(const Status& status, std::ostream* os) {
    *os << "{enrolled=" << status.enrolled << " running=" << status.running
        << " connected=" << status.connected << " dashboard_url="
        << (status.dashboard_url ? '"' + status.dashboard_url->toStdString() + '"'
                                 : std::string("none"))
        << " capture=";
    if (status.capture) {
        PrintTo(*status.capture, os);
    } else {
        *os << "none";
    }
    *os << '}';
}

static void PrintTo(const NeedsYou& needs, std::ostream* os) {
    *os << "{inbox=" << needs.inbox << " sign_in_codes=" << needs.sign_in_codes
        << " approvals=" << needs.approvals << " tasks_done=" << needs.tasks_done << '}';
}

} // namespace harlune

namespace {

using harlune::Capture;
using harlune::NeedsYou;
using harlune::Status;

// The data as an event carries it: parsed with its repeated keys noted relative to it.
harlune::NotedJson data_of(std::string_view text) {
    auto noted = harlune::parse_json_noting_repeats(text);
    EXPECT_TRUE(noted.has_value()) << text;
    return noted ? std::move(*noted) : harlune::NotedJson{};
}

Status only_enrolled() {
    Status status;
    status.enrolled = true;
    return status;
}

Status with_capture(const char* state, std::uint64_t queued = 0,
                    std::optional<QString> until = std::nullopt) {
    Status status;
    status.capture = Capture{QString::fromUtf8(state), std::move(until), queued};
    return status;
}

TEST(StatusRecord, ReadsOrRejects) {
    Status full;
    full.enrolled = true;
    full.running = true;
    full.connected = false;
    full.dashboard_url = QStringLiteral("https://console.example/org/7");
    full.capture = Capture{QStringLiteral("paused"), QStringLiteral("2025-03-01T10:00:00Z"), 12};

    const std::optional<Status> rejected;
    struct Case {
        const char* name;
        std::string_view data;
        std::optional<Status> expected;
    };
    const Case cases[] = {
        {"only enrolled", R"({"enrolled":true})", only_enrolled()},
        {"empty object", "{}", Status{}},
        {"full record with page-only keys",
         R"({"enrolled":true,"running":true,"connected":false,
             "dashboard_url":"https://console.example/org/7",
             "capture":{"state":"paused","until":"2025-03-01T10:00:00Z","queued":12,
                        "reason":"user","message":"Back soon"},
             "link_error":"revoked","last_sync":1735689600.5,"computer":"desk-3",
             "ai_paused":true,"watch":{"needs":["permission"]}})",
         full},
        {"capture with state only", R"({"capture":{"state":"recording"}})",
         with_capture("recording")},
        {"capture state outside the known list", R"({"capture":{"state":"Recording"}})",
         with_capture("Recording")},
        {"capture without state", R"({"enrolled":true,"capture":{"queued":1}})", rejected},
        {"capture state null", R"({"capture":{"state":null}})", rejected},
        {"capture state a number", R"({"capture":{"state":1}})", rejected},
        {"capture a string", R"({"capture":"recording"})", rejected},
        {"capture an array", R"({"capture":[]})", rejected},
        {"capture null", R"({"enrolled":true,"capture":null})", only_enrolled()},
        {"until null", R"({"capture":{"state":"off","until":null}})", with_capture("off")},
        {"until a number", R"({"capture":{"state":"off","until":5}})", rejected},
        {"queued absent", R"({"capture":{"state":"off"}})", with_capture("off", 0)},
        {"queued largest", R"({"capture":{"state":"off","queued":18446744073709551615}})",
         with_capture("off", 18446744073709551615u)},
        {"queued fractional", R"({"capture":{"state":"off","queued":2.5}})", rejected},
        {"queued negative", R"({"capture":{"state":"off","queued":-1}})", rejected},
        {"queued null", R"({"capture":{"state":"off","queued":null}})", rejected},
        {"queued a string", R"({"capture":{"state":"off","queued":"3"}})", rejected},
        {"queued above 2^64", R"({"capture":{"state":"off","queued":18446744073709551616}})",
         rejected},
        {"enrolled null", R"({"enrolled":null})", rejected},
        {"enrolled a string", R"({"enrolled":"yes"})", rejected},
        {"enrolled a number", R"({"enrolled":1})", rejected},
        {"running null", R"({"enrolled":true,"running":null})", rejected},
        {"connected a string", R"({"connected":"false"})", rejected},
        {"dashboard_url null", R"({"enrolled":true,"dashboard_url":null})", only_enrolled()},
        {"dashboard_url a number", R"({"dashboard_url":7})", rejected},
        {"unknown keys of any type",
         R"({"enrolled":true,"link_error":5,"last_sync":"never","computer":[1],
             "ai_paused":"no","watch":null,"extra":{"enrolled":"x"}})",
         only_enrolled()},
        {"data an array", "[]", rejected},
        {"data null", "null", rejected},
        {"data a string", R"("status")", rejected},
        {"data a number", "5", rejected},
        {"kept key repeated", R"({"enrolled":true,"enrolled":true})", rejected},
        {"capture repeated", R"({"capture":null,"capture":{"state":"off"}})", rejected},
        {"running repeated", R"({"running":true,"running":true})", rejected},
        {"connected repeated", R"({"connected":false,"connected":true})", rejected},
        {"dashboard_url repeated", R"({"dashboard_url":"a","dashboard_url":"a"})", rejected},
        {"kept key repeated in capture", R"({"capture":{"state":"off","state":"off"}})", rejected},
        {"until repeated in capture", R"({"capture":{"state":"off","until":"a","until":null}})",
         rejected},
        {"queued repeated in capture", R"({"capture":{"state":"off","queued":1,"queued":2}})",
         rejected},
        {"unknown key repeated", R"({"enrolled":true,"computer":"a","computer":"b"})",
         only_enrolled()},
        {"unknown key repeated in capture",
         R"({"capture":{"state":"off","reason":"a","reason":"b"}})", with_capture("off")},
        {"kept name repeated elsewhere", R"({"enrolled":true,"watch":{"state":1,"state":2}})",
         only_enrolled()},
        {"kept name repeated deeper in capture",
         R"({"capture":{"state":"off","message":{"queued":1,"queued":2}}})", with_capture("off")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto data = data_of(c.data);
        EXPECT_EQ(harlune::read_status(data.value, data.repeated), c.expected);
    }
}

TEST(NeedsYouRecord, ReadsOrRejects) {
    const std::optional<NeedsYou> rejected;
    struct Case {
        const char* name;
        std::string_view data;
        std::optional<NeedsYou> expected;
    };
    const Case cases[] = {
        {"only inbox with roles", R"({"inbox":3,"roles":["owner","viewer"]})",
         NeedsYou{3, 0, 0, 0}},
        {"empty object", "{}", NeedsYou{}},
        {"all counts and page-only keys",
         R"({"inbox":1,"sign_in_codes":2,"approvals":3,"tasks_done":4,"roles":[],
             "platform_admin":false,"hq_org":true})",
         NeedsYou{1, 2, 3, 4}},
        {"counts above 2^53", R"({"inbox":9007199254740993,"approvals":18446744073709551615})",
         NeedsYou{9007199254740993u, 0, 18446744073709551615u, 0}},
        {"unknown keys of any type", R"({"tasks_done":2,"roles":"owner","platform_admin":3})",
         NeedsYou{0, 0, 0, 2}},
        {"tasks_done negative", R"({"inbox":1,"tasks_done":-1})", rejected},
        {"sign_in_codes null", R"({"sign_in_codes":null})", rejected},
        {"approvals fractional", R"({"approvals":1.5})", rejected},
        {"inbox a string", R"({"inbox":"2"})", rejected},
        {"inbox a boolean", R"({"inbox":true})", rejected},
        {"count above 2^64", R"({"inbox":18446744073709551616})", rejected},
        {"data an array", "[1,2]", rejected},
        {"data null", "null", rejected},
        {"inbox repeated", R"({"inbox":1,"inbox":1})", rejected},
        {"sign_in_codes repeated", R"({"sign_in_codes":1,"sign_in_codes":2})", rejected},
        {"approvals repeated", R"({"approvals":0,"approvals":0})", rejected},
        {"tasks_done repeated", R"({"tasks_done":5,"tasks_done":6})", rejected},
        {"unknown key repeated", R"({"inbox":1,"roles":[],"roles":["admin"]})",
         NeedsYou{1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto data = data_of(c.data);
        EXPECT_EQ(harlune::read_needs_you(data.value, data.repeated), c.expected);
    }
}

} // namespace
