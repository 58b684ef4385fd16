#include "protocol/utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using namespace std::string_view_literals;
using harlune::is_valid_utf8;

TEST(Utf8, AcceptsOnlyWellFormedText) {
    struct Case {
        const char* name;
        std::string_view bytes;
        bool valid;
    };
    const Case cases[] = {
        {"empty", ""sv, true},
        {"ASCII", "plain {\"text\"}\t~\x7F"sv, true},
        {"NUL is a character", "a\0b"sv, true},
        {"smallest 2-byte, U+0080", "\xC2\x80"sv, true},
        {"2-byte e acute", "caf\xC3\xA9"sv, true},
        {"largest 2-byte, U+07FF", "\xDF\xBF"sv, true},
        {"smallest 3-byte, U+0800", "\xE0\xA0\x80"sv, true},
        {"3-byte euro sign", "\xE2\x82\xAC"sv, true},
        {"just below the surrogates, U+D7FF", "\xED\x9F\xBF"sv, true},
        {"just above the surrogates, U+E000", "\xEE\x80\x80"sv, true},
        {"largest 3-byte, U+FFFF", "\xEF\xBF\xBF"sv, true},
        {"smallest 4-byte, U+10000", "\xF0\x90\x80\x80"sv, true},
        {"4-byte emoji", "\xF0\x9F\x98\x80"sv, true},
        {"largest code point, U+10FFFF", "\xF4\x8F\xBF\xBF"sv, true},
        {"mixed lengths", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z"sv, true},

        {"overlong 2-byte NUL", "\xC0\x80"sv, false},
        {"overlong 2-byte, largest", "\xC1\xBF"sv, false},
        {"overlong 3-byte NUL", "\xE0\x80\x80"sv, false},
        {"overlong 3-byte, largest", "\xE0\x9F\xBF"sv, false},
        {"overlong 4-byte NUL", "\xF0\x80\x80\x80"sv, false},
        {"overlong 4-byte, largest", "\xF0\x8F\xBF\xBF"sv, false},
        {"high surrogate U+D800", "\xED\xA0\x80"sv, false},
        {"low surrogate U+DFFF", "\xED\xBF\xBF"sv, false},
        {"surrogate pair encoded separately", "\xED\xA0\xBD\xED\xB8\x80"sv, false},
        {"above U+10FFFF", "\xF4\x90\x80\x80"sv, false},
        {"lead byte F5", "\xF5\x80\x80\x80"sv, false},
        {"five-byte form", "\xF8\x88\x80\x80\x80"sv, false},
        {"lone FF", "\xFF"sv, false},
        {"lone FE after text", "ok\xFE"sv, false},
        {"stray continuation at the start", "\x80"sv, false},
        {"stray continuation inside text",
         "a\xBF"
         "b"sv,
         false},
        {"one continuation too many", "\xC3\xA9\xA9"sv, false},
        {"2-byte truncated at the end", "caf\xC3"sv, false},
        {"3-byte truncated at the end", "\xE2\x82"sv, false},
        {"4-byte truncated at the end", "abc\xF0\x9F\x98"sv, false},
        {"cut short where the buffer goes on", std::string_view("caf\xC3\xA9", 4), false},
        {"3-byte cut short where the buffer goes on", std::string_view("\xE2\x82\xAC", 2), false},
        {"sequence cut by ASCII",
         "\xE2\x82"
         "a"sv,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_valid_utf8(c.bytes), c.valid);
    }
}

} // namespace
