#include "settings/settings_codec.h"

#include "json/strict_json.h"

#include <charconv>
#include <cmath>
#include <string>

namespace harlune {

namespace {

using json = nlohmann::json;

// ---- writing ----

void append_string(QByteArray& out, const QString& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += kHex[byte >> 4];
                out += kHex[byte & 0xf];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

QByteArray bool_text(bool value) {
    return value ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
}

// One "key": value line at the given indent, with the separator that precedes the next line.
void append_member(QByteArray& out, int indent, const char* key, const QByteArray& value,
                   bool last) {
    out += QByteArray(indent, ' ');
    out += '"';
    out += key;
    out += "\": ";
    out += value;
    if (!last) {
        out += ',';
    }
    out += '\n';
}

QByteArray encode_window(const WindowState& window) {
    QByteArray out = "{\n";
    append_member(out, 4, "x", format_number(window.x), false);
    append_member(out, 4, "y", format_number(window.y), false);
    append_member(out, 4, "width", format_number(window.width), false);
    append_member(out, 4, "height", format_number(window.height), false);
    append_member(out, 4, "maximized", bool_text(window.maximized), true);
    out += "  }";
    return out;
}

// ---- reading ----

// A value that may not be read: the whole file is rejected.
struct Rejected {};

double read_number(const json& value) {
    if (!value.is_number()) {
        throw Rejected{};
    }
    return value.get<double>();
}

bool read_bool(const json& value) {
    if (!value.is_boolean()) {
        throw Rejected{};
    }
    return value.get<bool>();
}

std::optional<QString> read_optional_string(const json& value) {
    if (value.is_null()) {
        return std::nullopt;
    }
    if (!value.is_string()) {
        throw Rejected{};
    }
    return QString::fromStdString(value.get<std::string>());
}

std::optional<bool> read_optional_bool(const json& value) {
    if (value.is_null()) {
        return std::nullopt;
    }
    return read_bool(value);
}

WindowState read_window_object(const json& value) {
    WindowState window;
    bool seen[4] = {false, false, false, false};
    double* fields[4] = {&window.x, &window.y, &window.width, &window.height};
    static const char* const kNames[4] = {"x", "y", "width", "height"};
    for (const auto& [key, member] : value.items()) {
        if (key == "maximized") {
            window.maximized = read_bool(member);
            continue;
        }
        for (int i = 0; i < 4; ++i) {
            if (key == kNames[i]) {
                *fields[i] = read_number(member);
                seen[i] = true;
            }
        }
    }
    for (bool found : seen) {
        if (!found) {
            throw Rejected{};
        }
    }
    return window;
}

WindowState read_window_array(const json& value) {
    if (value.size() < 4 || value.size() > 5) {
        throw Rejected{};
    }
    WindowState window;
    window.x = read_number(value[0]);
    window.y = read_number(value[1]);
    window.width = read_number(value[2]);
    window.height = read_number(value[3]);
    if (value.size() == 5) {
        window.maximized = read_bool(value[4]);
    }
    return window;
}

std::optional<WindowState> read_window(const json& value) {
    if (value.is_null()) {
        return std::nullopt;
    }
    if (value.is_object()) {
        return read_window_object(value);
    }
    if (value.is_array()) {
        return read_window_array(value);
    }
    throw Rejected{};
}

// The fields in the order the file writes them, which is also the order of the array form.
enum class Field { Lang, Notifications, AutostartSeeded, Window };

void read_field(Settings& settings, Field field, const json& value) {
    switch (field) {
    case Field::Lang:
        settings.lang = read_optional_string(value);
        break;
    case Field::Notifications:
        settings.notifications = read_optional_bool(value);
        break;
    case Field::AutostartSeeded:
        settings.autostart_seeded = read_bool(value);
        break;
    case Field::Window:
        settings.window = read_window(value);
        break;
    }
}

std::optional<Field> field_named(const std::string& key) {
    if (key == "lang") {
        return Field::Lang;
    }
    if (key == "notifications") {
        return Field::Notifications;
    }
    if (key == "autostart_seeded") {
        return Field::AutostartSeeded;
    }
    if (key == "window") {
        return Field::Window;
    }
    return std::nullopt;
}

Settings read_settings(const json& root) {
    Settings settings;
    if (root.is_object()) {
        for (const auto& [key, value] : root.items()) {
            if (const auto field = field_named(key)) {
                read_field(settings, *field, value);
            }
        }
        return settings;
    }
    if (root.is_array()) {
        static constexpr Field kOrder[] = {Field::Lang, Field::Notifications,
                                           Field::AutostartSeeded, Field::Window};
        if (root.size() > std::size(kOrder)) {
            throw Rejected{};
        }
        for (std::size_t i = 0; i < root.size(); ++i) {
            read_field(settings, kOrder[i], root[i]);
        }
        return settings;
    }
    throw Rejected{};
}

} // namespace

QByteArray format_number(double value) {
    if (!std::isfinite(value)) {
        return QByteArrayLiteral("null");
    }
    if (value == 0) {
        return std::signbit(value) ? QByteArrayLiteral("-0.0") : QByteArrayLiteral("0.0");
    }
    // The shortest round-trip digits and their exponent, laid out as a decimal where that stays
    // readable and in exponent form otherwise.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string sci(buffer, result.ptr);
    QByteArray out;
    if (sci.front() == '-') {
        out += '-';
        sci.erase(0, 1);
    }
    const auto e_pos = sci.find('e');
    std::string digits = sci.substr(0, e_pos);
    if (digits.size() > 1) {
        digits.erase(1, 1); // the '.' after the first digit
    }
    const int exponent = std::stoi(sci.substr(e_pos + 1));
    const int length = static_cast<int>(digits.size());
    const int point = exponent + 1; // digits before the decimal point
    const int trailing_zeros = point - length;
    if (trailing_zeros >= 0 && point <= 16) {
        out += digits.c_str();
        out += QByteArray(trailing_zeros, '0');
        out += ".0";
    } else if (point > 0 && point <= 16) {
        out += QByteArray::fromStdString(digits.substr(0, static_cast<std::size_t>(point)));
        out += '.';
        out += QByteArray::fromStdString(digits.substr(static_cast<std::size_t>(point)));
    } else if (point > -5 && point <= 0) {
        out += "0.";
        out += QByteArray(-point, '0');
        out += digits.c_str();
    } else {
        out += digits[0];
        if (length > 1) {
            out += '.';
            out += QByteArray::fromStdString(digits.substr(1));
        }
        out += 'e';
        out += QByteArray::number(point - 1);
    }
    return out;
}

QByteArray encode_settings(const Settings& settings) {
    QByteArray lang = "null";
    if (settings.lang) {
        lang.clear();
        append_string(lang, *settings.lang);
    }
    const QByteArray notifications =
        settings.notifications ? bool_text(*settings.notifications) : QByteArrayLiteral("null");
    const QByteArray window =
        settings.window ? encode_window(*settings.window) : QByteArrayLiteral("null");

    QByteArray out = "{\n";
    append_member(out, 2, "lang", lang, false);
    append_member(out, 2, "notifications", notifications, false);
    append_member(out, 2, "autostart_seeded", bool_text(settings.autostart_seeded), false);
    append_member(out, 2, "window", window, true);
    out += '}';
    return out;
}

std::optional<Settings> decode_settings(const QByteArray& bytes) {
    const auto root = parse_strict_json(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!root) {
        return std::nullopt;
    }
    try {
        return read_settings(*root);
    } catch (const Rejected&) {
        return std::nullopt;
    }
}

} // namespace harlune
