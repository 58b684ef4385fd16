#include "sessions.h"

#include "secrets.h"

#include <algorithm>

namespace harlune::console {

namespace {

constexpr int kSessionBytes = 32;

} // namespace

std::string Sessions::open(const std::string& person_id, std::int64_t now) {
    std::erase_if(entries_, [now](const Entry& entry) { return entry.expires <= now; });
    std::string cookie = random_text(kSessionBytes);
    entries_.push_back({digest(cookie), person_id, now + kSessionLifetime});
    return cookie;
}

std::optional<std::string> Sessions::person(std::string_view cookie, std::int64_t now) const {
    if (cookie.empty()) {
        return std::nullopt;
    }
    const std::string wanted = digest(cookie);
    for (const Entry& entry : entries_) {
        if (same_text(entry.digest, wanted) && now < entry.expires) {
            return entry.person_id;
        }
    }
    return std::nullopt;
}

void Sessions::end(std::string_view cookie) {
    const std::string wanted = digest(cookie);
    std::erase_if(entries_, [&](const Entry& entry) { return entry.digest == wanted; });
}

nlohmann::json Sessions::to_json() const {
    nlohmann::json list = nlohmann::json::array();
    for (const Entry& entry : entries_) {
        list.push_back(
            {{"digest", entry.digest}, {"person_id", entry.person_id}, {"expires", entry.expires}});
    }
    return list;
}

Sessions Sessions::from_json(const nlohmann::json& list) {
    Sessions sessions;
    for (const nlohmann::json& item : list) {
        sessions.entries_.push_back({item.at("digest").get<std::string>(),
                                     item.at("person_id").get<std::string>(),
                                     item.at("expires").get<std::int64_t>()});
    }
    return sessions;
}

} // namespace harlune::console
