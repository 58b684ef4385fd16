// The flooding end of the benchmark's event case, as plain as a process can be:
//   pipe_peer flood N   prints "ready" and N status events, then answers its first line of
//                       input (the link's shutdown) by its id and ends, or ends at the end of
//                       its input

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kEvent[] =
    "{\"event\":\"status\",\"data\":{\"enrolled\":true,\"running\":true,\"connected\":true,"
    "\"dashboard_url\":\"https://app.harlune.example/console\",\"capture\":{\"state\":"
    "\"recording\",\"until\":null,\"queued\":12}}}\n";

int flood(long count) {
    std::fputs("{\"event\":\"ready\"}\n", stdout);
    for (long i = 0; i < count; ++i) {
        std::fwrite(kEvent, 1, sizeof kEvent - 1, stdout);
    }
    std::fflush(stdout);
    std::string line;
    for (int c = std::fgetc(stdin); c != EOF && c != '\n'; c = std::fgetc(stdin)) {
        line.push_back(static_cast<char>(c));
    }
    if (const auto id = line.find("\"id\":"); id != std::string::npos) {
        const unsigned long long value = std::strtoull(line.c_str() + id + 5, nullptr, 10);
        std::printf("{\"id\":%llu,\"ok\":true,\"result\":null}\n", value);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "flood") == 0) {
        return flood(std::strtol(argv[2], nullptr, 10));
    }
    std::fprintf(stderr, "usage: pipe_peer flood N\n");
    return 2;
}
