#include "core/language_in_force.h"

namespace harlune {

Lang current_lang(AppState& state) {
    return current_lang(*state.shared);
}

Lang current_lang(Guarded<SharedRecord>& shared) {
    const std::optional<Lang> chosen =
        shared.with([](const SharedRecord& record) { return record.lang; });
    if (chosen) {
        return *chosen;
    }
    return lang_in_force(std::nullopt, system_ui_languages());
}

} // namespace harlune
