#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace harlune {

// Cuts a stream of bytes into lines at each line feed. A line longer than the limit is dropped
// as soon as that is known: its bytes are not kept, and cutting resumes after its line feed, so
// what is held never grows much past the limit.
class LineSplitter {
public:
    explicit LineSplitter(std::size_t max_line) : max_line_(max_line) {}

    // Adds the next bytes of the stream. Lines handed out before are no longer valid.
    void feed(std::string_view bytes);
    // The next whole line, without its line feed, or none until more bytes come.
    std::optional<std::string_view> next_line();
    // Once the stream has ended: its last line when it had no line feed (and was not dropped).
    std::optional<std::string_view> last_line() const;
    // How many lines were dropped since the last call.
    std::size_t take_dropped();

private:
    void drop_pending();

    const std::size_t max_line_;
    std::string buffer_;
    std::size_t start_ = 0;   // the first byte not yet handed out
    std::size_t scanned_ = 0; // bytes after start_ known to hold no line feed
    bool skipping_ = false;   // inside a dropped line, until its line feed
    std::size_t dropped_ = 0;
};

} // namespace harlune
