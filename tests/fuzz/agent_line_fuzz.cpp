// What the agent prints, on any bytes: cut into lines with a small limit, each line read as the
// link reads it, and the records of its events read as the host keeps them.

#include "core/records.h"
#include "protocol/agent_line.h"
#include "protocol/line_splitter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void read_line(std::string_view bytes) {
    const harlune::AgentLine line = harlune::read_agent_line(bytes);
    if (const auto* event = std::get_if<harlune::AgentEvent>(&line)) {
        (void)harlune::read_status(event->data, event->repeated_in_data);
        (void)harlune::read_needs_you(event->data, event->repeated_in_data);
        (void)event->data.dump();
    } else if (const auto* noise = std::get_if<harlune::AgentNoise>(&line)) {
        if (harlune::noise_excerpt(noise->text).size() > 400) {
            std::abort(); // 200 characters, each at most two UTF-16 units
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first byte chooses how the bytes arrive: in chunks of 1 to 16 bytes.
    const std::size_t chunk = size == 0 ? 1 : static_cast<std::size_t>(data[0] % 16) + 1;
    constexpr std::size_t kLimit = 64;
    harlune::LineSplitter lines(kLimit);
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        lines.feed(bytes.substr(at, chunk));
        while (const auto line = lines.next_line()) {
            if (line->size() > kLimit || line->find('\n') != std::string_view::npos) {
                std::abort();
            }
            read_line(*line);
        }
        (void)lines.take_dropped();
    }
    if (const auto last = lines.last_line()) {
        read_line(*last);
    }
    // And the whole input as one line, as the link reads a line of any length up to its limit.
    read_line(bytes);
    return 0;
}
