#include "tray/notices.h"

#include "lang/native_strings.h"

namespace harlune {

std::optional<Notice> choose_notice(const NeedsChange& change, Lang lang) {
    const NeedsYou& before = change.previous;
    const NeedsYou& now = change.current;
    if (now.sign_in_codes > before.sign_in_codes) {
        return Notice{native_text(u"codes_title", lang), native_text(u"codes_body", lang),
                      QStringLiteral("/sign-in-codes")};
    }
    if (now.approvals > before.approvals) {
        return Notice{native_text(u"approval_title", lang), native_text(u"approval_body", lang),
                      QStringLiteral("/inbox")};
    }
    if (now.inbox > before.inbox) {
        // The inbox rose, so the sum is above 0 and the line exists.
        const QString line = needs_line(now.inbox + now.sign_in_codes, lang).value_or(QString());
        return Notice{needs_you_title(lang),
                      join_needs_body(line, native_text(u"needs_you_body", lang)),
                      QStringLiteral("/inbox")};
    }
    if (now.tasks_done > change.tasks_baseline) {
        const std::uint64_t rise = now.tasks_done - change.tasks_baseline;
        const QString title = rise == 1 ? native_text(u"task_done_one", lang)
                                        : fill_count(native_text(u"task_done_many", lang), rise);
        return Notice{title, native_text(u"task_done_body", lang), QStringLiteral("/work")};
    }
    return std::nullopt;
}

} // namespace harlune
