#include "lang/language.h"
#include "lang/native_strings.h"
#include "support/qt_printing.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace harlune {

inline void PrintTo(Lang lang, std::ostream* os) {
    *os << lang_code(lang).toStdString();
}

} // namespace harlune

namespace {

using harlune::Lang;
using harlune::lang_in_force;
using harlune::lang_of;
using harlune::native_text;
using harlune::needs_line;

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

TEST(NativeStrings, EveryKeyHasBothLanguages) {
    const char* const keys[] = {
        "agent_down",
        "connecting",
        "not_connected",
        "offline",
        "off",
        "teach",
        "paused",
        "snoozed",
        "recording",
        "not_set_up",
        "open_app",
        "ask",
        "open_dashboard",
        "pause",
        "snooze",
        "resume",
        "sign_out",
        "quit",
        "needs_you_one",
        "needs_you_many",
        "needs_you_body",
        "codes_title",
        "codes_body",
        "approval_title",
        "approval_body",
        "task_done_one",
        "task_done_many",
        "task_done_body",
        "window_failed",
    };
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        const QString en = native_text(QString::fromLatin1(key), Lang::En);
        const QString fr = native_text(QString::fromLatin1(key), Lang::Fr);
        EXPECT_FALSE(en.isEmpty());
        EXPECT_FALSE(fr.isEmpty());
        EXPECT_NE(en, fr);
        // Only the two counted texts carry the placeholder, in both languages.
        const bool counted = QLatin1String(key) == QLatin1String("needs_you_many") ||
                             QLatin1String(key) == QLatin1String("task_done_many");
        EXPECT_EQ(en.contains(QStringLiteral("{n}")), counted);
        EXPECT_EQ(fr.contains(QStringLiteral("{n}")), counted);
    }
}

TEST(NativeStrings, ExactTexts) {
    struct Case {
        const char* key;
        Lang lang;
        const char* expected;
    };
    const Case cases[] = {
        {"connecting", Lang::En, "Connecting\u2026"},
        {"connecting", Lang::Fr, "Connexion\u2026"},
        {"not_set_up", Lang::En, "Connected \u00b7 capture is not set up"},
        {"not_set_up", Lang::Fr, "Connect\u00e9 \u00b7 la capture n'est pas configur\u00e9e"},
        {"offline", Lang::En, "Offline: Harlune cannot be reached"},
        {"offline", Lang::Fr, "Hors ligne : Harlune est injoignable"},
        {"sign_out", Lang::En, "Sign out\u2026"},
        {"snoozed", Lang::Fr, "La capture est en pause pour l'instant"},
        {"agent_down", Lang::En, "Harlune stopped on this computer. Open it to restart."},
        {"agent_down", Lang::Fr,
         "Harlune s'est arr\u00eat\u00e9 sur cet ordinateur. Ouvrez-le pour le red\u00e9marrer."},
        {"task_done_many", Lang::En, "{n} tasks are done"},
        {"needs_you_many", Lang::Fr, "{n} \u00e9l\u00e9ments vous attendent"},
        {"codes_body", Lang::En,
         "An AI employee is waiting for a sign-in code. Have your phone in hand, then open "
         "Sign-in codes."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(native_text(QString::fromLatin1(c.key), c.lang), utf8(c.expected));
    }
}

TEST(NativeStrings, UnknownKeyIsEmpty) {
    for (const char* key : {"", "missing", "Connecting", "connecting ", "needs_you"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(native_text(QString::fromLatin1(key), Lang::En).isEmpty());
        EXPECT_TRUE(native_text(QString::fromLatin1(key), Lang::Fr).isEmpty());
    }
}

TEST(NativeStrings, NeedsLine) {
    struct Case {
        std::uint64_t count;
        Lang lang;
        std::optional<const char*> expected;
    };
    const Case cases[] = {
        {0, Lang::En, std::nullopt},
        {0, Lang::Fr, std::nullopt},
        {1, Lang::En, "1 thing needs you"},
        {1, Lang::Fr, "1 \u00e9l\u00e9ment vous attend"},
        {2, Lang::En, "2 things need you"},
        {12, Lang::En, "12 things need you"},
        {12, Lang::Fr, "12 \u00e9l\u00e9ments vous attendent"},
        {1234567, Lang::En, "1234567 things need you"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const auto line = needs_line(c.count, c.lang);
        if (!c.expected) {
            EXPECT_EQ(line, std::nullopt);
        } else {
            ASSERT_TRUE(line.has_value());
            EXPECT_EQ(*line, utf8(*c.expected));
        }
    }
}

TEST(NativeStrings, FillCountReplacesEveryPlaceholder) {
    EXPECT_EQ(harlune::fill_count(native_text(u"task_done_many", Lang::En), 3),
              QStringLiteral("3 tasks are done"));
    EXPECT_EQ(harlune::fill_count(native_text(u"task_done_many", Lang::Fr), 3),
              utf8("3 t\u00e2ches sont termin\u00e9es"));
    EXPECT_EQ(harlune::fill_count(QStringLiteral("{n} of {n}"), 10000),
              QStringLiteral("10000 of 10000"));
}

TEST(NativeStrings, NeedsYouTitleAndBody) {
    EXPECT_EQ(harlune::needs_you_title(Lang::En), QStringLiteral("Harlune needs you"));
    EXPECT_EQ(harlune::needs_you_title(Lang::Fr), QStringLiteral("Harlune a besoin de vous"));
    EXPECT_EQ(harlune::join_needs_body(QStringLiteral("2 things need you"),
                                       native_text(u"needs_you_body", Lang::En)),
              QStringLiteral("2 things need you. Open the dashboard to see what is waiting."));
}

TEST(Language, LangOf) {
    struct Case {
        const char* tag;
        Lang expected;
    };
    const Case cases[] = {
        {"fr", Lang::Fr},    {"fr-CA", Lang::Fr},     {"FR", Lang::Fr},      {"fra", Lang::Fr},
        {" fr ", Lang::Fr},  {"\tFr-be\n", Lang::Fr}, {"French", Lang::Fr},  {"en", Lang::En},
        {"en-US", Lang::En}, {"de-DE", Lang::En},     {"english", Lang::En}, {"", Lang::En},
        {"   ", Lang::En},   {"f", Lang::En},         {"zz", Lang::En},      {"afr", Lang::En},
        {"f r", Lang::En},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(lang_of(QString::fromLatin1(c.tag)), c.expected);
    }
}

TEST(Language, LangInForce) {
    struct Case {
        const char* name;
        std::optional<Lang> chosen;
        QStringList system;
        Lang expected;
    };
    const Case cases[] = {
        {"chosen French wins over the system", Lang::Fr, {QStringLiteral("en-US")}, Lang::Fr},
        {"chosen English wins over the system", Lang::En, {QStringLiteral("fr-CA")}, Lang::En},
        {"chosen with no system list", Lang::Fr, {}, Lang::Fr},
        {"system first name French",
         std::nullopt,
         {QStringLiteral("fr-CA"), QStringLiteral("en-US")},
         Lang::Fr},
        {"system first name English",
         std::nullopt,
         {QStringLiteral("en-GB"), QStringLiteral("fr-FR")},
         Lang::En},
        {"system first name German",
         std::nullopt,
         {QStringLiteral("de-DE"), QStringLiteral("fr")},
         Lang::En},
        {"empty list", std::nullopt, {}, Lang::En},
        {"empty names are skipped",
         std::nullopt,
         {QString(), QString(), QStringLiteral("fr-BE"), QStringLiteral("en")},
         Lang::Fr},
        {"only empty names", std::nullopt, {QString(), QString()}, Lang::En},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lang_in_force(c.chosen, c.system), c.expected);
    }
}

TEST(Language, LangCode) {
    EXPECT_EQ(harlune::lang_code(Lang::En), QStringLiteral("en"));
    EXPECT_EQ(harlune::lang_code(Lang::Fr), QStringLiteral("fr"));
}

} // namespace
