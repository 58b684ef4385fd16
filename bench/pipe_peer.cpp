// The other end of the benchmarks' pipes, as plain as a process can be:
//   pipe_peer echo      writes back every line it reads
//   pipe_peer flood N   prints N status events, then ends at its first line of input (the
//                       link's shutdown) or at the end of its input

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kEvent[] =
    "{\"event\":\"status\",\"data\":{\"enrolled\":true,\"running\":true,\"connected\":true,"
    "\"dashboard_url\":\"https://app.harlune.example/console\",\"capture\":{\"state\":"
    "\"recording\",\"until\":null,\"queued\":12}}}\n";

int echo() {
    char* line = nullptr;
    std::size_t capacity = 0;
    ssize_t length = 0;
    while ((length = getline(&line, &capacity, stdin)) > 0) {
        std::fwrite(line, 1, static_cast<std::size_t>(length), stdout);
        std::fflush(stdout);
    }
    std::free(line);
    return 0;
}

int flood(long count) {
    for (long i = 0; i < count; ++i) {
        std::fwrite(kEvent, 1, sizeof kEvent - 1, stdout);
    }
    std::fflush(stdout);
    for (int c = std::fgetc(stdin); c != EOF && c != '\n'; c = std::fgetc(stdin)) {
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "echo") == 0) {
        return echo();
    }
    if (argc >= 3 && std::strcmp(argv[1], "flood") == 0) {
        return flood(std::strtol(argv[2], nullptr, 10));
    }
    std::fprintf(stderr, "usage: pipe_peer echo | pipe_peer flood N\n");
    return 2;
}
