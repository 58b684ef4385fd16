#include "protocol/agent_line.h"

#include "protocol/utf8.h"

#include <optional>

namespace harlune {

namespace {

using json = nlohmann::json;

constexpr qsizetype kExcerptCharacters = 200;

// The keys of a line the host looks at. Null counts as absent.
struct Raw {
    const json* id = nullptr;
    std::optional<bool> ok;
    const json* result = nullptr;
    std::optional<std::string> error;
    std::optional<std::string> event;
    const json* data = nullptr;
};

const json* present(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

// A line is a message only when it is one object whose kept keys are unrepeated and typed.
std::optional<Raw> read_raw(const NotedJson& line) {
    if (!line.value.is_object() ||
        line.repeated.in("", {"id", "ok", "result", "error", "event", "data"})) {
        return std::nullopt;
    }
    const json& object = line.value;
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

AgentLine classify(const QString& text, const NotedJson& line, const Raw& raw) {
    if (raw.event) {
        return AgentEvent{QString::fromStdString(*raw.event), raw.data ? *raw.data : json(nullptr),
                          line.repeated.inside("/data")};
    }
    if (raw.id != nullptr && raw.id->is_number_unsigned() && raw.ok) {
        const auto id = raw.id->get<std::uint64_t>();
        if (*raw.ok) {
            return AgentReply{id, Outcome::success(raw.result ? *raw.result : json(nullptr))};
        }
        return AgentReply{id, Outcome::failed(raw.error ? QString::fromStdString(*raw.error)
                                                        : QStringLiteral("the agent refused"))};
    }
    return AgentNoise{text};
}

} // namespace

AgentLine read_agent_line(std::string_view bytes) {
    if (!bytes.empty() && bytes.back() == '\r') {
        bytes.remove_suffix(1);
    }
    if (!is_valid_utf8(bytes)) {
        return NotUtf8{};
    }
    const QString text =
        QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).trimmed();
    const QByteArray trimmed = text.toUtf8();
    const auto line = parse_json_noting_repeats(
        std::string_view(trimmed.constData(), static_cast<std::size_t>(trimmed.size())));
    if (!line) {
        return AgentNoise{text};
    }
    const auto raw = read_raw(*line);
    if (!raw) {
        return AgentNoise{text};
    }
    return classify(text, *line, *raw);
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
