#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace harlune::agent {

// One short line on standard error. The host lets the agent's standard error through to its
// own, so these are for whoever reads that log.
void note(std::string_view text);

// Puts standard input and output in the state the line protocol needs: bytes exactly as sent
// (no text-mode translation), and a closed output reported as an error rather than a signal.
void prepare_standard_streams();

// Writes whole lines to standard output, each flushed at once, so that lines written from
// different places never interleave and the host sees each as soon as it is written.
class LineWriter {
public:
    // Adds the line feed. False once the output is gone (the host closed its end).
    bool write(std::string_view line);
    bool broken() const;

private:
    mutable std::mutex mutex_;
    bool broken_ = false;
};

struct LineHandlers {
    // A line, without its line feed and a carriage return before it.
    std::function<void(std::string)> line;
    // A line longer than the limit, skipped whole; only its length is kept.
    std::function<void(std::size_t)> skipped;
    // Standard input reached its end (or could not be read any more).
    std::function<void()> end;
};

// Reads standard input on a thread of its own for as long as the program runs, calling the
// handlers on that thread in order. Lines of any length up to `limit` bytes are handed over.
void start_line_reader(std::size_t limit, LineHandlers handlers);

} // namespace harlune::agent
