#include "tray/tray_menu.h"

#include "lang/native_strings.h"
#include "tray/tray_state.h"

namespace harlune {

namespace {

TrayItem keyed(const QString& key, Lang lang) {
    return {key, native_text(key, lang), true};
}

} // namespace

std::vector<TrayItem> tray_menu_items(const SharedRecord& record, Lang lang) {
    std::vector<TrayItem> items;
    items.push_back(
        {QStringLiteral("info"), tray_text(record.status, record.agent_down, lang), false});
    if (const auto line = needs_line(record.inbox + record.sign_in_codes, lang)) {
        items.push_back({QStringLiteral("needs_you"), *line, true});
    }
    items.push_back(keyed(QStringLiteral("open_app"), lang));
    if (record.status && record.status->enrolled) {
        items.push_back(keyed(QStringLiteral("ask"), lang));
        items.push_back(keyed(QStringLiteral("open_dashboard"), lang));
        const QString capture = record.status->capture ? record.status->capture->state : QString();
        if (capture == QLatin1String("recording") || capture == QLatin1String("teach")) {
            items.push_back(keyed(QStringLiteral("pause"), lang));
            items.push_back(keyed(QStringLiteral("snooze"), lang));
        }
        if (capture == QLatin1String("paused") || capture == QLatin1String("snoozed")) {
            items.push_back(keyed(QStringLiteral("resume"), lang));
        }
        items.push_back(keyed(QStringLiteral("sign_out"), lang));
    }
    items.push_back(keyed(QStringLiteral("quit"), lang));
    return items;
}

} // namespace harlune
