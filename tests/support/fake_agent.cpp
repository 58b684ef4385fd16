// An agent that misbehaves on purpose, for the link's fault cases. Its behaviour is chosen by
// HARLUNE_FAKE_AGENT_MODE; every launch appends its process id to the file named by
// HARLUNE_FAKE_AGENT_LAUNCHES, so tests can count launches and look for leftovers.
//
// Modes:
//   echo             answers every request with {"id_seen", "cmd", "args", "env"}
//   exit_at_once     ends with status 3 before reading anything
//   ignore_shutdown  like echo, but neither "shutdown" nor the end of its input ends it
//   grandchild       starts a child that sleeps for ever (its id is appended too), then
//                    behaves like ignore_shutdown
//   grandchild_ignores_term  starts a child that ignores SIGTERM and sleeps for ever holding the
//                    agent's output (its id is appended too), then behaves like echo
//   grandchild_setsid  starts a child that starts a grandchild and ends; the grandchild leaves the
//                    process group and session and sleeps for ever holding the agent's output
//                    (its id is appended too); then behaves like echo
//   flood            like echo, and once the file HARLUNE_FAKE_AGENT_GO exists (at once when it is
//                    not named) pushes status events as fast as it can until the file
//                    HARLUNE_FAKE_AGENT_STOP exists; then pushes one status whose computer is
//                    "after the flood" and writes how many it pushed to HARLUNE_FAKE_AGENT_DONE
//   mixed_flood      like echo, and once HARLUNE_FAKE_AGENT_GO exists pushes
//                    HARLUNE_FAKE_AGENT_COUNT events (100 000 when unset) as fast as it can, their
//                    names in turn: a readable status, an unreadable status, "progress", counts,
//                    "link_refused", "link", "ready", unreadable counts, a name of its own and
//                    "agent_down", each data carrying its place in the series as "seq"; then a
//                    readable status whose computer is "after the flood", the event "flood_over"
//                    with the count, and writes the count to HARLUNE_FAKE_AGENT_DONE
//   deep_lines       like echo, and once HARLUNE_FAKE_AGENT_GO exists prints an event "deep" nested
//                    512 levels in all, then lines nested 40 000 and 100 000 levels, then the plain
//                    line "deep lines sent", and creates HARLUNE_FAKE_AGENT_DONE
//   long_line        like echo, and once HARLUNE_FAKE_AGENT_GO exists prints 40 MiB without a line
//                    feed, then a line feed and the event "after_long_line", and creates
//                    HARLUNE_FAKE_AGENT_DONE
//   garbage          prints lines that are not messages, then behaves like echo
//   not_utf8         prints a line that is not UTF-8, then sleeps without reading
//   deaf             says it is ready, then sleeps without reading its input: a pipe to it fills
//   stray_replies    before each real reply, sends replies that must not answer it
//   needs_script     like echo, and pushes a fixed series of needs_you counts after ready;
//                    then prints the line "needs_you series sent", which is no message, so
//                    that the host logs it once it has handled every count before it, and
//                    creates the file named by HARLUNE_FAKE_AGENT_DONE, if any
//   needs_on_hello   the same series, sent once the request "hello" has been answered
//   dashboard_on_hello  a connected computer: "status" answers a connected status without a
//                    dashboard_url; once "hello" has been answered it pushes a status whose
//                    dashboard_url is HARLUNE_FAKE_AGENT_DASHBOARD_URL
// In every mode but exit_at_once, not_utf8 and deaf, the file named by
// HARLUNE_FAKE_AGENT_SHUTDOWN, if any, is created when "shutdown" comes, and the commands "late"
// (answers after args.delay_ms), "hold" (says it holds it with the event "holding" whose data is
// its args, and answers it only once two more have come, then the three in reverse order) and
// "crash_later" (ends with status 1 after 300 ms, unanswered) are understood.

#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using json = nlohmann::json;

std::mutex output_mutex;

void print_line(const std::string& line) {
    std::lock_guard lock(output_mutex);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void note_launch(long pid) {
    if (const char* file = std::getenv("HARLUNE_FAKE_AGENT_LAUNCHES")) {
        std::ofstream(file, std::ios::app) << pid << '\n';
    }
}

std::string env_or_unset(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "(unset)";
}

json echo_result(const json& request) {
    return {{"id_seen", request.at("id")},
            {"cmd", request.at("cmd")},
            {"args", request.at("args")},
            {"env",
             {{"HARLUNE_DESKTOP", env_or_unset("HARLUNE_DESKTOP")},
              {"HARLUNE_ENROL_URL", env_or_unset("HARLUNE_ENROL_URL")},
              {"HARLUNE_DESKTOP_ALLOW_HTTP", env_or_unset("HARLUNE_DESKTOP_ALLOW_HTTP")}}}};
}

void reply(const json& request) {
    print_line(
        json{{"id", request.at("id")}, {"ok", true}, {"result", echo_result(request)}}.dump());
}

void sleep_for_ever() {
    while (true) {
        std::this_thread::sleep_for(std::chrono::hours(1));
    }
}

bool exists(const char* path) {
    return path != nullptr && std::ifstream(path).good();
}

void create_done_file(const std::string& text = {}) {
    if (const char* done = std::getenv("HARLUNE_FAKE_AGENT_DONE")) {
        std::ofstream(done) << text;
    }
}

// Runs `body` on a thread of its own once the file HARLUNE_FAKE_AGENT_GO exists, or at once when
// no such file is named.
void when_told(void (*body)()) {
    std::thread([body] {
        const char* go = std::getenv("HARLUNE_FAKE_AGENT_GO");
        while (go != nullptr && !exists(go)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        body();
    }).detach();
}

// A child that holds the agent's output open and sleeps, out of reach of SIGTERM.
void start_stubborn_child() {
    if (::fork() == 0) {
        std::signal(SIGTERM, SIG_IGN);
        note_launch(static_cast<long>(::getpid()));
        sleep_for_ever();
    }
}

// A grandchild in a session of its own, whose parent ends at once: it is nobody's child in the
// agent's tree any more, and holds the agent's output open.
void start_escaped_grandchild() {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::fork() == 0) {
            ::setsid();
            note_launch(static_cast<long>(::getpid()));
            sleep_for_ever();
        }
        std::_Exit(0);
    }
    ::waitpid(child, nullptr, 0);
}

void flood() {
    const char* stop = std::getenv("HARLUNE_FAKE_AGENT_STOP");
    std::uint64_t n = 0;
    for (; n % 1000 != 0 || !exists(stop); ++n) {
        print_line(json{{"event", "status"},
                        {"data",
                         {{"enrolled", true},
                          {"running", true},
                          {"connected", true},
                          {"computer", "flooding"},
                          {"capture", {{"state", n % 2 ? "recording" : "paused"}, {"queued", n}}}}}}
                       .dump());
    }
    print_line(json{{"event", "status"},
                    {"data",
                     {{"enrolled", true},
                      {"running", true},
                      {"connected", true},
                      {"computer", "after the flood"},
                      {"capture", {{"state", "recording"}}}}}}
                   .dump());
    create_done_file(std::to_string(n));
}

// The `n`th event of a mixed flood: every kind an agent may send, each carrying its place.
json mixed_event(std::uint64_t n) {
    const json seq = n;
    switch (n % 10) {
    case 0:
        return {{"event", "status"},
                {"data",
                 {{"enrolled", true},
                  {"running", true},
                  {"connected", true},
                  {"computer", "flooding"},
                  {"seq", seq},
                  {"capture", {{"state", "recording"}}}}}};
    case 1:
        return {{"event", "status"}, {"data", {{"seq", seq}, {"capture", {{"queued", -1}}}}}};
    case 2:
        return {{"event", "progress"}, {"data", {{"seq", seq}}}};
    case 3:
        return {{"event", "needs_you"}, {"data", {{"seq", seq}, {"inbox", 0}}}};
    case 4:
        return {{"event", "link_refused"}, {"data", {{"seq", seq}, {"reason", "refused"}}}};
    case 5:
        return {{"event", "link"}, {"data", {{"seq", seq}, {"host", "acme.example"}}}};
    case 6:
        return {{"event", "ready"}, {"data", {{"seq", seq}}}};
    case 7:
        return {{"event", "needs_you"}, {"data", {{"seq", seq}, {"inbox", -1}}}};
    case 8:
        return {{"event", "flood_" + std::to_string(n % 7)}, {"data", {{"seq", seq}}}};
    default:
        return {{"event", "agent_down"}, {"data", {{"seq", seq}}}};
    }
}

void mixed_flood() {
    const char* count_text = std::getenv("HARLUNE_FAKE_AGENT_COUNT");
    const std::uint64_t count = count_text ? std::stoull(count_text) : 100000;
    for (std::uint64_t n = 0; n < count; ++n) {
        print_line(mixed_event(n).dump());
    }
    print_line(json{{"event", "status"},
                    {"data",
                     {{"enrolled", true},
                      {"running", true},
                      {"connected", true},
                      {"computer", "after the flood"},
                      {"capture", {{"state", "recording"}}}}}}
                   .dump());
    print_line(json{{"event", "flood_over"}, {"data", {{"count", count}}}}.dump());
    create_done_file(std::to_string(count));
}

// An event whose line nests `depth` containers in all.
std::string nested_event(const char* name, std::size_t depth) {
    return "{\"event\":\"" + std::string(name) + "\",\"data\":" + std::string(depth - 1, '[') +
           std::string(depth - 1, ']') + "}";
}

void print_deep_lines() {
    print_line(nested_event("deep", 512));
    print_line(nested_event("deeper", 40000));
    print_line(nested_event("deepest", 100000));
    print_line("deep lines sent");
    create_done_file();
}

void print_long_line() {
    {
        std::lock_guard lock(output_mutex);
        const std::string chunk(1 << 20, 'x');
        for (int i = 0; i < 40; ++i) {
            std::fwrite(chunk.data(), 1, chunk.size(), stdout);
        }
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    print_line(json{{"event", "after_long_line"}}.dump());
    create_done_file();
}

void print_garbage() {
    print_line("plain text from the agent");
    print_line("");
    print_line("{\"id\": 1, \"ok\": true");
    print_line("{\"id\": 1, \"ok\": true} trailing");
    print_line("{\"error\": 5, \"id\": 1, \"ok\": false}");
    print_line("{\"id\": 1, \"ok\": true, \"ok\": true}");
    print_line("{\"id\": -1, \"ok\": true}");
    print_line("[1, 2, 3]");
    print_line(std::string(5000, 'x'));
}

void send_stray_replies(const json& request) {
    const std::uint64_t id = request.at("id").get<std::uint64_t>();
    print_line(json{{"id", std::to_string(id)}, {"ok", true}, {"result", "string id"}}.dump());
    print_line("{\"id\":" + std::to_string(id) + ".0,\"ok\":true,\"result\":\"float id\"}");
    print_line(
        json{{"id", id + (std::uint64_t{1} << 53)}, {"ok", true}, {"result", "big id"}}.dump());
    print_line(
        json{{"event", "stray"}, {"id", id}, {"ok", true}, {"data", "event with id"}}.dump());
}

// A rise of the inbox, the same counts again, then a sign-in code on top.
void send_needs_series() {
    std::thread([] {
        for (const json& counts :
             {json{{"inbox", 1}}, json{{"inbox", 1}}, json{{"inbox", 1}, {"sign_in_codes", 1}}}) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            print_line(json{{"event", "needs_you"}, {"data", counts}}.dump());
        }
        print_line("needs_you series sent");
        create_done_file();
    }).detach();
}

// A connected computer whose organization's console lives at another address.
json connected_status() {
    return {{"enrolled", true}, {"running", true}, {"connected", true}};
}

void send_dashboard_status() {
    const char* dashboard = std::getenv("HARLUNE_FAKE_AGENT_DASHBOARD_URL");
    json status = connected_status();
    status["dashboard_url"] = dashboard ? dashboard : "";
    print_line(json{{"event", "status"}, {"data", status}}.dump());
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode =
        std::getenv("HARLUNE_FAKE_AGENT_MODE") ? std::getenv("HARLUNE_FAKE_AGENT_MODE") : "echo";
    note_launch(static_cast<long>(::getpid()));
    if (argc != 2 || std::string(argv[1]) != "bridge") {
        std::fprintf(stderr, "fake agent: expected the single argument bridge\n");
        return 2;
    }
    if (mode == "exit_at_once") {
        return 3;
    }
    if (mode == "not_utf8") {
        print_line(json{{"event", "ready"}}.dump());
        print_line("{\"event\":\"status\",\"data\":\"\xff\xfe\"}");
        print_line(json{{"event", "after_bad_line"}}.dump());
        sleep_for_ever();
    }
    if (mode == "deaf") {
        print_line(json{{"event", "ready"}}.dump());
        sleep_for_ever();
    }
    if (mode == "grandchild") {
        const pid_t child = ::fork();
        if (child == 0) {
            note_launch(static_cast<long>(::getpid()));
            sleep_for_ever();
        }
    }
    if (mode == "grandchild_ignores_term") {
        start_stubborn_child();
    }
    if (mode == "grandchild_setsid") {
        start_escaped_grandchild();
    }
    if (mode == "garbage") {
        print_garbage();
    }
    const bool keeps_running = mode == "ignore_shutdown" || mode == "grandchild";
    print_line(json{{"event", "ready"}}.dump());
    if (mode == "needs_script") {
        send_needs_series();
    }
    if (mode == "flood") {
        when_told(flood);
    }
    if (mode == "mixed_flood") {
        when_told(mixed_flood);
    }
    if (mode == "deep_lines") {
        when_told(print_deep_lines);
    }
    if (mode == "long_line") {
        when_told(print_long_line);
    }

    std::vector<json> held;
    std::string line;
    while (std::getline(std::cin, line)) {
        const json request = json::parse(line, nullptr, false);
        if (!request.is_object()) {
            continue;
        }
        const std::string cmd = request.value("cmd", "");
        if (const char* asked = std::getenv("HARLUNE_FAKE_AGENT_SHUTDOWN");
            asked != nullptr && cmd == "shutdown") {
            std::ofstream{asked};
        }
        if (cmd == "shutdown" && !keeps_running) {
            reply(request);
            return 0;
        }
        if (cmd == "shutdown") {
            continue;
        }
        if (mode == "stray_replies") {
            send_stray_replies(request);
        }
        if (cmd == "late") {
            const int delay = request.at("args").value("delay_ms", 0);
            std::thread([request, delay] {
                std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                reply(request);
            }).detach();
        } else if (cmd == "hold") {
            print_line(json{{"event", "holding"}, {"data", request.at("args")}}.dump());
            held.push_back(request);
            if (held.size() == 3) {
                for (auto it = held.rbegin(); it != held.rend(); ++it) {
                    reply(*it);
                }
                held.clear();
            }
        } else if (cmd == "crash_later") {
            std::thread([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                std::_Exit(1);
            }).detach();
        } else if (mode == "dashboard_on_hello" && cmd == "status") {
            print_line(json{{"id", request.at("id")}, {"ok", true}, {"result", connected_status()}}
                           .dump());
        } else {
            reply(request);
            if (mode == "needs_on_hello" && cmd == "hello") {
                send_needs_series();
            }
            if (mode == "dashboard_on_hello" && cmd == "hello") {
                send_dashboard_status();
            }
        }
    }
    if (keeps_running) {
        sleep_for_ever();
    }
    return 0;
}
