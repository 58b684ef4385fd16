#include "app/saved_choices.h"

namespace harlune {

void apply_saved_choices(SharedRecord& record, const Settings& settings) {
    record.lang = settings.lang ? std::optional(lang_of(*settings.lang)) : std::nullopt;
    record.muted = settings.notifications == false;
}

} // namespace harlune
