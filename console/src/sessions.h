#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harlune::console {

// Signed-in browsers. The cookie holds a random id; only its digest is kept here.
class Sessions {
public:
    // A new session for the person; answers the cookie's value.
    std::string open(const std::string& person_id, std::int64_t now);
    // The person the cookie's session belongs to, while it lasts.
    std::optional<std::string> person(std::string_view cookie, std::int64_t now) const;
    void end(std::string_view cookie);

    nlohmann::json to_json() const;
    static Sessions from_json(const nlohmann::json& list);

private:
    struct Entry {
        std::string digest;
        std::string person_id;
        std::int64_t expires = 0;
    };
    std::vector<Entry> entries_;
};

inline constexpr std::int64_t kSessionLifetime = 30 * 24 * 60 * 60;

} // namespace harlune::console
