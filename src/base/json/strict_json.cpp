#include "json/strict_json.h"

#include <algorithm>

namespace harlune {

namespace {

using json = nlohmann::json;

// Escapes a key as one JSON pointer segment.
std::string pointer_segment(const std::string& key) {
    std::string segment;
    for (char c : key) {
        if (c == '~') {
            segment += "~0";
        } else if (c == '/') {
            segment += "~1";
        } else {
            segment += c;
        }
    }
    return segment;
}

// Builds the value the way the library's own DOM reader does, noting repeated keys.
class NotingBuilder : public json::json_sax_t {
public:
    bool null() override { return put(json(nullptr)); }
    bool boolean(bool value) override { return put(json(value)); }
    bool number_integer(json::number_integer_t value) override { return put(json(value)); }
    bool number_unsigned(json::number_unsigned_t value) override { return put(json(value)); }
    bool number_float(json::number_float_t value, const json::string_t&) override {
        return put(json(value));
    }
    bool string(json::string_t& value) override { return put(json(std::move(value))); }
    bool binary(json::binary_t&) override {
        error_ = "binary values are not JSON";
        return false;
    }

    bool start_object(std::size_t) override { return open(json::object()); }
    bool key(json::string_t& name) override {
        Open& object = stack_.back();
        if (object.value->contains(name)) {
            repeated_.push_back({object.pointer, name});
        }
        pending_key_ = std::move(name);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        error_ = ex.what();
        return false;
    }

    NotedJson take() { return {std::move(root_), std::move(repeated_)}; }
    const std::string& error() const { return error_; }

private:
    struct Open {
        json* value;
        std::string pointer;
    };

    // Places a finished value in the innermost open container; its address there stays valid
    // while it is open, since only the innermost container grows.
    Open place(json value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return {&root_, std::string()};
        }
        Open& parent = stack_.back();
        if (parent.value->is_array()) {
            const std::string index = std::to_string(parent.value->size());
            parent.value->push_back(std::move(value));
            return {&parent.value->back(), parent.pointer + '/' + index};
        }
        json& slot = (*parent.value)[pending_key_];
        slot = std::move(value);
        return {&slot, parent.pointer + '/' + pointer_segment(pending_key_)};
    }
    bool put(json value) {
        place(std::move(value));
        return true;
    }
    bool open(json container) {
        stack_.push_back(place(std::move(container)));
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    json root_;
    std::vector<Open> stack_;
    std::string pending_key_;
    std::vector<RepeatedKey> repeated_;
    std::string error_;
};

} // namespace

std::optional<NotedJson> parse_json_noting_repeats(std::string_view text, std::string* error) {
    // The library's lexer takes a NUL byte for the end of the input, so "{}\0anything" would
    // pass. Valid JSON never holds a raw NUL (inside a string it must be escaped), so refuse it.
    if (text.find('\0') != std::string_view::npos) {
        if (error) {
            *error = "NUL byte in JSON text";
        }
        return std::nullopt;
    }
    NotingBuilder builder;
    const bool ok = json::sax_parse(text.begin(), text.end(), &builder,
                                    nlohmann::detail::input_format_t::json, /*strict=*/true);
    if (!ok) {
        if (error) {
            *error = builder.error();
        }
        return std::nullopt;
    }
    return builder.take();
}

std::optional<nlohmann::json> parse_strict_json(std::string_view text, std::string* error) {
    auto noted = parse_json_noting_repeats(text, error);
    if (!noted) {
        return std::nullopt;
    }
    if (!noted->repeated.empty()) {
        if (error) {
            const RepeatedKey& first = noted->repeated.front();
            *error = "duplicate key \"" + first.key + "\"";
        }
        return std::nullopt;
    }
    return std::move(noted->value);
}

bool repeats_any(const std::vector<RepeatedKey>& repeated, std::string_view object,
                 std::initializer_list<std::string_view> keys) {
    return std::any_of(repeated.begin(), repeated.end(), [&](const RepeatedKey& entry) {
        return entry.object == object &&
               std::find(keys.begin(), keys.end(), entry.key) != keys.end();
    });
}

} // namespace harlune
