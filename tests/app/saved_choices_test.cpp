#include "app/saved_choices.h"

#include <gtest/gtest.h>

namespace {

using harlune::Lang;
using harlune::Settings;
using harlune::SharedRecord;

struct Case {
    const char* name;
    std::optional<QString> lang;
    std::optional<bool> notifications;
    std::optional<Lang> expected_lang;
    bool expected_muted;
};

TEST(SavedChoices, SetTheLanguageAndMuteAtStart) {
    const Case cases[] = {
        {"nothing saved", std::nullopt, std::nullopt, std::nullopt, false},
        {"notices off", std::nullopt, false, std::nullopt, true},
        {"notices on", std::nullopt, true, std::nullopt, false},
        {"french", QStringLiteral("fr"), std::nullopt, Lang::Fr, false},
        {"regional french tag", QStringLiteral("Fr-ca"), true, Lang::Fr, false},
        {"english", QStringLiteral("en"), false, Lang::En, true},
        {"unknown tag is a choice of english", QStringLiteral("zz"), std::nullopt, Lang::En, false},
        {"empty text is a choice of english", QString(), std::nullopt, Lang::En, false},
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.lang = c.lang;
        settings.notifications = c.notifications;
        // Start from the opposite of what is expected, so that every field must be written.
        SharedRecord record;
        record.lang = c.expected_lang ? std::nullopt : std::optional(Lang::Fr);
        record.muted = !c.expected_muted;
        harlune::apply_saved_choices(record, settings);
        EXPECT_EQ(record.lang, c.expected_lang) << c.name;
        EXPECT_EQ(record.muted, c.expected_muted) << c.name;
    }
}

} // namespace
