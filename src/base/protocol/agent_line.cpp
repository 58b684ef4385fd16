#include "protocol/agent_line.h"

#include "protocol/utf8.h"

#include <optional>

namespace harlune {

namespace {

using json = nlohmann::json;

constexpr qsizetype kExcerptCharacters = 200;

// The keys of a line the host looks at. Null counts as absent. What the line carries on is
// moved out of it, not copied.
struct Raw {
    const json* id = nullptr;
    std::optional<bool> ok;
    json* result = nullptr;
    std::optional<std::string> error;
    std::optional<std::string> event;
    json* data = nullptr;
};

json* present(json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

// A line is a message only when it is one object whose kept keys are unrepeated and typed.
std::optional<Raw> read_raw(NotedJson& line) {
    if (!line.value.is_object() ||
        line.repeated.in("", {"id", "ok", "result", "error", "event", "data"})) {
        return std::nullopt;
    }
    json& object = line.value;
    Raw raw;
    raw.id = present(object, "id");
    raw.result = present(object, "result");
    raw.data = present(object, "data");
    if (const json* ok = present(object, "ok")) {
        if (!ok->is_boolean()) {
            return std::nullopt;
        }
        raw.ok = ok->get<bool>();
    }
    for (auto [key, field] : {std::pair{"error", &raw.error}, std::pair{"event", &raw.event}}) {
        if (const json* text = present(object, key)) {
            if (!text->is_string()) {
                return std::nullopt;
            }
            *field = text->get<std::string>();
        }
    }
    return raw;
}

json taken(json* value) {
    return value ? std::move(*value) : json(nullptr);
}

AgentNoise noise(std::string_view trimmed) {
    return {QString::fromUtf8(trimmed.data(), static_cast<qsizetype>(trimmed.size()))};
}

AgentLine classify(std::string_view trimmed, NotedJson& line, const Raw& raw) {
    if (raw.event) {
        return AgentEvent{QString::fromStdString(*raw.event), taken(raw.data),
                          line.repeated.inside("/data")};
    }
    if (raw.id != nullptr && raw.id->is_number_unsigned() && raw.ok) {
        const auto id = raw.id->get<std::uint64_t>();
        if (*raw.ok) {
            return AgentReply{id, Outcome::success(taken(raw.result))};
        }
        return AgentReply{id, Outcome::failed(raw.error ? QString::fromStdString(*raw.error)
                                                        : QStringLiteral("the agent refused"))};
    }
    return noise(trimmed);
}

bool is_ascii_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The line without the white space around it, as QString::trimmed() would leave it. Trimmed on
// the bytes when what is left begins and ends in ASCII, as every message does; through the
// text only when an end may be white space beyond ASCII.
std::string_view trim(std::string_view bytes, QByteArray& storage) {
    while (!bytes.empty() && is_ascii_space(bytes.front())) {
        bytes.remove_prefix(1);
    }
    while (!bytes.empty() && is_ascii_space(bytes.back())) {
        bytes.remove_suffix(1);
    }
    const auto ascii = [](char c) {
        return static_cast<unsigned char>(c) < 0x80;
    };
    if (bytes.empty() || (ascii(bytes.front()) && ascii(bytes.back()))) {
        return bytes;
    }
    storage =
        QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).trimmed().toUtf8();
    return {storage.constData(), static_cast<std::size_t>(storage.size())};
}

} // namespace

AgentLine read_agent_line(std::string_view bytes) {
    if (!bytes.empty() && bytes.back() == '\r') {
        bytes.remove_suffix(1);
    }
    if (!is_valid_utf8(bytes)) {
        return NotUtf8{};
    }
    QByteArray storage;
    const std::string_view trimmed = trim(bytes, storage);
    auto line = parse_json_noting_repeats(trimmed);
    if (!line) {
        return noise(trimmed);
    }
    const auto raw = read_raw(*line);
    if (!raw) {
        return noise(trimmed);
    }
    return classify(trimmed, *line, *raw);
}

QString noise_excerpt(const QString& text) {
    // Characters, not UTF-16 units: a pair that makes one character is never cut in half.
    qsizetype end = 0;
    for (qsizetype characters = 0; end < text.size() && characters < kExcerptCharacters;
         ++characters) {
        end += (text[end].isHighSurrogate() && end + 1 < text.size()) ? 2 : 1;
    }
    return text.left(end);
}

} // namespace harlune
