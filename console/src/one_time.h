#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace harlune::console {

// The secrets that connect a computer once: the connect page's token, a six-digit code made by
// an administrator, and an invitation link.
enum class SecretKind { ConnectToken, EnrolCode, Invitation };

inline constexpr std::string_view kConnectTokenPrefix = "hl_ct_";
inline constexpr std::string_view kInvitationPrefix = "hl_inv_";

// Who a secret connects a computer for.
struct Grant {
    SecretKind kind = SecretKind::ConnectToken;
    std::string digest;
    std::string person_id;
    std::string org_id;
    std::int64_t expires = 0;
    bool used = false;
};

enum class Refusal { Unknown, Expired, Used };

// The one-line English reason a refused secret of this kind gives.
std::string refusal_text(SecretKind kind, Refusal refusal);

class OneTimeSecrets {
public:
    // A new secret bound to the person and organization; only its digest is kept.
    std::string mint(SecretKind kind, const std::string& person_id, const std::string& org_id,
                     std::int64_t now, std::int64_t lifetime);
    // Uses the secret up: it answers whom it was for exactly once.
    std::variant<Grant, Refusal> redeem(SecretKind kind, std::string_view secret, std::int64_t now);

    nlohmann::json to_json() const;
    static OneTimeSecrets from_json(const nlohmann::json& list);

private:
    void forget_old(std::int64_t now);
    std::string fresh_code(std::int64_t now) const;

    std::vector<Grant> grants_;
};

} // namespace harlune::console
