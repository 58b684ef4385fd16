#include "line_io.h"

#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace harlune::agent {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// Some bytes of standard input as soon as there are any: 0 at its end, -1 on an error.
long read_some(char* buffer, std::size_t size) {
#ifdef _WIN32
    return _read(0, buffer, static_cast<unsigned>(size));
#else
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, buffer, size);
        if (count >= 0 || errno != EINTR) {
            return static_cast<long>(count);
        }
    }
#endif
}

void read_lines(std::size_t limit, const LineHandlers& handlers) {
    std::string line;
    bool skipping = false;
    std::size_t skipped = 0;
    std::string buffer(kChunk, '\0');

    const auto finish_line = [&] {
        if (skipping) {
            handlers.skipped(skipped);
        } else {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            handlers.line(std::move(line));
        }
        line = std::string();
        skipping = false;
        skipped = 0;
    };
    // Adds bytes of the line being read, or counts them once it has grown past the limit.
    const auto take = [&](const char* bytes, std::size_t count) {
        if (!skipping && line.size() + count > limit) {
            skipping = true;
            skipped = line.size();
            line = std::string();
        }
        if (skipping) {
            skipped += count;
        } else {
            line.append(bytes, count);
        }
    };

    for (;;) {
        const long count = read_some(buffer.data(), buffer.size());
        if (count <= 0) {
            break;
        }
        const char* begin = buffer.data();
        const char* const end = begin + count;
        while (begin < end) {
            const auto* feed = static_cast<const char*>(
                std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
            if (feed == nullptr) {
                take(begin, static_cast<std::size_t>(end - begin));
                break;
            }
            take(begin, static_cast<std::size_t>(feed - begin));
            finish_line();
            begin = feed + 1;
        }
    }
    // A last request without its line feed is still a request.
    if (skipping || !line.empty()) {
        finish_line();
    }
    handlers.end();
}

} // namespace

void note(std::string_view text) {
    std::string line = "harlune-agent: ";
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void prepare_standard_streams() {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#else
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

bool LineWriter::write(std::string_view line) {
    const std::lock_guard lock(mutex_);
    if (broken_) {
        return false;
    }
    const bool written = std::fwrite(line.data(), 1, line.size(), stdout) == line.size() &&
                         std::fputc('\n', stdout) != EOF && std::fflush(stdout) == 0;
    broken_ = !written;
    return written;
}

bool LineWriter::broken() const {
    const std::lock_guard lock(mutex_);
    return broken_;
}

void start_line_reader(std::size_t limit, LineHandlers handlers) {
    // Never joined: a read blocked on standard input cannot be called off portably, and the
    // thread touches nothing but its handlers, which stay valid on their own.
    std::thread([limit, handlers = std::move(handlers)] { read_lines(limit, handlers); }).detach();
}

} // namespace harlune::agent
