#include "protocol/line_splitter.h"

namespace harlune {

namespace {

// A buffer that once held a long line gives its memory back when it is mostly empty again.
constexpr std::size_t kKeptCapacity = 1 << 20;

} // namespace

void LineSplitter::feed(std::string_view bytes) {
    buffer_.erase(0, start_);
    start_ = 0;
    if (buffer_.capacity() > kKeptCapacity && buffer_.size() + bytes.size() < kKeptCapacity / 4) {
        buffer_.shrink_to_fit();
    }
    if (skipping_) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos) {
            return;
        }
        skipping_ = false;
        bytes.remove_prefix(end + 1);
    }
    buffer_.append(bytes);
}

std::optional<std::string_view> LineSplitter::next_line() {
    while (true) {
        const std::size_t end = buffer_.find('\n', start_ + scanned_);
        if (end == std::string::npos) {
            scanned_ = buffer_.size() - start_;
            if (scanned_ > max_line_) {
                drop_pending();
            }
            return std::nullopt;
        }
        const std::string_view line = std::string_view(buffer_).substr(start_, end - start_);
        start_ = end + 1;
        scanned_ = 0;
        if (line.size() > max_line_) {
            ++dropped_;
            continue;
        }
        return line;
    }
}

std::optional<std::string_view> LineSplitter::last_line() const {
    if (skipping_ || start_ >= buffer_.size()) {
        return std::nullopt;
    }
    return std::string_view(buffer_).substr(start_);
}

std::size_t LineSplitter::take_dropped() {
    const std::size_t dropped = dropped_;
    dropped_ = 0;
    return dropped;
}

void LineSplitter::drop_pending() {
    std::string().swap(buffer_);
    start_ = 0;
    scanned_ = 0;
    skipping_ = true;
    ++dropped_;
}

} // namespace harlune
