#include "protocol/line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using harlune::LineSplitter;

// Feeds the chunks in order and collects what comes out: each line, "(dropped)" where a line
// was dropped, and "(last) ..." for a last line without a line feed.
std::vector<std::string> split(std::size_t max_line, const std::vector<std::string>& chunks) {
    LineSplitter splitter(max_line);
    std::vector<std::string> out;
    for (const std::string& chunk : chunks) {
        splitter.feed(chunk);
        while (true) {
            const auto line = splitter.next_line();
            for (std::size_t dropped = splitter.take_dropped(); dropped > 0; --dropped) {
                out.emplace_back("(dropped)");
            }
            if (!line) {
                break;
            }
            out.emplace_back(*line);
        }
    }
    if (const auto last = splitter.last_line()) {
        out.push_back("(last) " + std::string(*last));
    }
    return out;
}

using Lines = std::vector<std::string>;

TEST(LineSplitter, CutsAtEveryLineFeedAcrossChunks) {
    EXPECT_EQ(split(100, {"a\nb", "c\n\nd"}), (Lines{"a", "bc", "", "(last) d"}));
    EXPECT_EQ(split(100, {"", "x\r\n"}), (Lines{"x\r"}));
    EXPECT_EQ(split(100, {"one\ntwo\n"}), (Lines{"one", "two"}));
    EXPECT_EQ(split(100, {}), Lines{});
}

TEST(LineSplitter, KeepsLinesUpToTheLimit) {
    const std::string at_limit(10, 'x');
    EXPECT_EQ(split(10, {at_limit + "\n"}), (Lines{at_limit}));
    EXPECT_EQ(split(10, {at_limit.substr(0, 4), at_limit.substr(4) + "\nnext\n"}),
              (Lines{at_limit, "next"}));
    EXPECT_EQ(split(10, {at_limit}), (Lines{"(last) " + at_limit}));
}

TEST(LineSplitter, DropsALongerLineAndResumesAfterItsLineFeed) {
    const std::string longer(11, 'y');
    // Whole in one chunk, between two good lines.
    EXPECT_EQ(split(10, {"a\n" + longer + "\nb\n"}), (Lines{"a", "(dropped)", "b"}));
    // Known too long before its end has come: dropped at once, its rest skipped.
    EXPECT_EQ(split(10, {"a\n" + longer, "zzz", "zz\nb\n"}), (Lines{"a", "(dropped)", "b"}));
    // Never ended: nothing of it comes out at the end either.
    EXPECT_EQ(split(10, {longer, "more"}), (Lines{"(dropped)"}));
    // Two long lines in a row are two drops.
    EXPECT_EQ(split(10, {longer + "\n" + longer + "\nok\n"}),
              (Lines{"(dropped)", "(dropped)", "ok"}));
    EXPECT_EQ(split(10, {longer, "\n", longer, "\nok"}),
              (Lines{"(dropped)", "(dropped)", "(last) ok"}));
}

// A line without an end, fed for ever, never costs more than the limit and one chunk.
TEST(LineSplitter, AnEndlessLineIsNotKept) {
    LineSplitter splitter(1 << 20);
    const std::string chunk(1 << 16, 'z');
    std::size_t dropped = 0;
    for (int i = 0; i < 1000; ++i) { // 64 MiB in all
        splitter.feed(chunk);
        EXPECT_FALSE(splitter.next_line().has_value());
        dropped += splitter.take_dropped();
    }
    EXPECT_EQ(dropped, 1u);
    splitter.feed("\n{\"event\":\"ready\"}\n");
    EXPECT_EQ(splitter.next_line(), std::optional<std::string_view>("{\"event\":\"ready\"}"));
}

} // namespace
