#include "one_time.h"

#include "secrets.h"

#include <algorithm>
#include <stdexcept>

namespace harlune::console {

namespace {

using json = nlohmann::json;

// A used or expired secret is still told apart from an unknown one for a day.
constexpr std::int64_t kRemembered = 24 * 60 * 60;
constexpr int kTokenBytes = 24;

std::string_view kind_word(SecretKind kind) {
    switch (kind) {
    case SecretKind::ConnectToken:
        return "connect_token";
    case SecretKind::EnrolCode:
        return "enrol_code";
    case SecretKind::Invitation:
        return "invitation";
    }
    return "connect_token";
}

SecretKind kind_from(const std::string& word) {
    for (const auto kind :
         {SecretKind::ConnectToken, SecretKind::EnrolCode, SecretKind::Invitation}) {
        if (kind_word(kind) == word) {
            return kind;
        }
    }
    throw std::runtime_error("unknown secret kind " + word);
}

} // namespace

std::string refusal_text(SecretKind kind, Refusal refusal) {
    if (kind == SecretKind::EnrolCode) {
        // A code is short: which codes exist is not told.
        return "this code is not valid or has expired";
    }
    const std::string what =
        kind == SecretKind::ConnectToken ? "this connect link" : "this invitation";
    switch (refusal) {
    case Refusal::Unknown:
        return what + " is not valid";
    case Refusal::Expired:
        return what + " has expired";
    case Refusal::Used:
        return what + " was already used";
    }
    return what + " is not valid";
}

std::string OneTimeSecrets::fresh_code(std::int64_t now) const {
    for (;;) {
        std::string code = six_digits();
        const std::string code_digest = digest(code);
        const bool taken = std::any_of(grants_.begin(), grants_.end(), [&](const Grant& grant) {
            return grant.kind == SecretKind::EnrolCode && grant.digest == code_digest &&
                   grant.expires > now;
        });
        if (!taken) {
            return code;
        }
    }
}

std::string OneTimeSecrets::mint(SecretKind kind, const std::string& person_id,
                                 const std::string& org_id, std::int64_t now,
                                 std::int64_t lifetime) {
    forget_old(now);
    std::string secret;
    switch (kind) {
    case SecretKind::ConnectToken:
        secret = std::string(kConnectTokenPrefix) + random_text(kTokenBytes);
        break;
    case SecretKind::Invitation:
        secret = std::string(kInvitationPrefix) + random_text(kTokenBytes);
        break;
    case SecretKind::EnrolCode:
        secret = fresh_code(now);
        break;
    }
    grants_.push_back({kind, digest(secret), person_id, org_id, now + lifetime, false});
    return secret;
}

std::variant<Grant, Refusal> OneTimeSecrets::redeem(SecretKind kind, std::string_view secret,
                                                    std::int64_t now) {
    const std::string wanted = digest(secret);
    const auto found = std::find_if(grants_.begin(), grants_.end(), [&](const Grant& grant) {
        return grant.kind == kind && same_text(grant.digest, wanted);
    });
    if (found == grants_.end()) {
        return Refusal::Unknown;
    }
    if (found->used) {
        return Refusal::Used;
    }
    if (now >= found->expires) {
        return Refusal::Expired;
    }
    found->used = true;
    return *found;
}

void OneTimeSecrets::forget_old(std::int64_t now) {
    std::erase_if(grants_, [now](const Grant& grant) { return grant.expires + kRemembered < now; });
}

json OneTimeSecrets::to_json() const {
    json list = json::array();
    for (const Grant& grant : grants_) {
        list.push_back({{"kind", kind_word(grant.kind)},
                        {"digest", grant.digest},
                        {"person_id", grant.person_id},
                        {"org_id", grant.org_id},
                        {"expires", grant.expires},
                        {"used", grant.used}});
    }
    return list;
}

OneTimeSecrets OneTimeSecrets::from_json(const json& list) {
    OneTimeSecrets secrets;
    for (const json& item : list) {
        secrets.grants_.push_back(
            {kind_from(item.at("kind").get<std::string>()), item.at("digest").get<std::string>(),
             item.at("person_id").get<std::string>(), item.at("org_id").get<std::string>(),
             item.at("expires").get<std::int64_t>(), item.at("used").get<bool>()});
    }
    return secrets;
}

} // namespace harlune::console
