#pragma once

#include "recording.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace harlune::agent {

// What the organisation's server says of this computer when the agent syncs.
struct OrgStatus {
    // The name the organisation gives this computer; empty when it gives none.
    std::string computer;
    // Why the organisation keeps this computer from recording (a reason code of the status);
    // empty when it lets it record.
    std::string off_reason;
    // The AI team waits until the owner accepts an updated AI notice.
    bool ai_paused = false;
    // What Turn on would still wait for (a watch record); null when nothing.
    nlohmann::json watch;

    // nullopt, with `problem` set, when the answer is not such a record.
    bool operator==(const OrgStatus&) const = default;

    static std::optional<OrgStatus> from_answer(const nlohmann::json& answer, std::string& problem);

    // Recording as the organisation allows it: off for its reason, or on again once it lets
    // this computer record after having kept it off. A pause of the person's own stays. Answers
    // whether the recording changed.
    bool apply(Recording& recording) const;
};

} // namespace harlune::agent
