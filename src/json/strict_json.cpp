#include "json/strict_json.h"

#include <vector>

namespace harlune {

namespace {

using json = nlohmann::json;

// Builds the value the way the library's own DOM reader does, but fails on a repeated key.
class StrictBuilder : public json::json_sax_t {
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
        json& object = *stack_.back();
        if (object.contains(name)) {
            error_ = "duplicate key \"" + name + "\"";
            return false;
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

    json take() { return std::move(root_); }
    const std::string& error() const { return error_; }

private:
    // Places a finished value in its container and returns where it now lives.
    json* place(json value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        json& slot = parent[pending_key_];
        slot = std::move(value);
        return &slot;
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
    std::vector<json*> stack_;
    std::string pending_key_;
    std::string error_;
};

} // namespace

std::optional<nlohmann::json> parse_strict_json(std::string_view text, std::string* error) {
    // The library's lexer takes a NUL byte for the end of the input, so "{}\0anything" would
    // pass. Valid JSON never holds a raw NUL (inside a string it must be escaped), so refuse it.
    if (text.find('\0') != std::string_view::npos) {
        if (error) {
            *error = "NUL byte in JSON text";
        }
        return std::nullopt;
    }
    StrictBuilder builder;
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

} // namespace harlune
