#pragma once

#include "core/app_state.h"
#include "lang/language.h"

namespace harlune {

// The language in force for the host's own texts. Read afresh at every use, so that a change
// of the system's language shows at the next refresh.
Lang current_lang(AppState& state);
Lang current_lang(Guarded<SharedRecord>& shared);

} // namespace harlune
