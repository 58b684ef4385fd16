#include "json/strict_json.h"

#include <utility>
#include <vector>

namespace harlune {

namespace {

using json = nlohmann::json;

// Builds the value the way the library's own DOM reader does, noting repeated keys. The
// library's reader keeps its own stack, so nothing here recurses either.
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
        if (stack_.back().value->contains(name)) {
            repeated_.add(place_of(stack_.size() - 1), name);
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
    // An open container: where it sits in its parent (its key, or its index in an array), and
    // its place among the repeats' places once a repeat inside it needed one.
    struct Open {
        json* value;
        bool in_array = false;
        std::size_t index = 0;
        std::string key;
        std::size_t place = RepeatedKeys::kNoPlace;
    };

    // Places a finished value in the innermost open container; its address there stays valid
    // while it is open, since only the innermost container grows.
    Open place(json value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return {&root_, false, 0, std::string()};
        }
        json& parent = *stack_.back().value;
        if (parent.is_array()) {
            const std::size_t index = parent.size();
            parent.push_back(std::move(value));
            return {&parent.back(), true, index, std::string()};
        }
        json& slot = parent[pending_key_];
        slot = std::move(value);
        return {&slot, false, 0, std::move(pending_key_)};
    }
    bool put(json value) {
        place(std::move(value));
        return true;
    }
    bool open(json container) {
        if (stack_.size() >= kMaxJsonNesting) {
            error_ = "nesting deeper than " + std::to_string(kMaxJsonNesting) + " levels";
            return false;
        }
        stack_.push_back(place(std::move(container)));
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    // The place of the container open at `level`, made (with those of the containers around it
    // that have none yet) the first time a repeat needs it.
    std::size_t place_of(std::size_t level) {
        std::size_t first_missing = level + 1;
        while (first_missing > 0 && stack_[first_missing - 1].place == RepeatedKeys::kNoPlace) {
            --first_missing;
        }
        for (std::size_t i = first_missing; i <= level; ++i) {
            const std::size_t parent = i == 0 ? RepeatedKeys::kNoPlace : stack_[i - 1].place;
            Open& open = stack_[i];
            open.place = open.in_array ? repeated_.add_place(parent, open.index)
                                       : repeated_.add_place(parent, open.key);
        }
        return stack_[level].place;
    }

    json root_;
    std::vector<Open> stack_;
    std::string pending_key_;
    RepeatedKeys repeated_;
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
            *error = "duplicate key \"" + noted->repeated.entries().front().key + "\"";
        }
        return std::nullopt;
    }
    return std::move(noted->value);
}

} // namespace harlune
