#include "settings/settings_codec.h"
#include "support/qt_printing.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace harlune {

inline void PrintTo(const Settings& settings, std::ostream* os) {
    *os << encode_settings(settings).toStdString();
}

} // namespace harlune

namespace {

using namespace Qt::StringLiterals;
using harlune::decode_settings;
using harlune::encode_settings;
using harlune::format_number;
using harlune::Settings;
using harlune::WindowState;

Settings settings_of(std::optional<QString> lang, std::optional<bool> notifications,
                     bool autostart_seeded, std::optional<WindowState> window) {
    Settings settings;
    settings.lang = std::move(lang);
    settings.notifications = notifications;
    settings.autostart_seeded = autostart_seeded;
    settings.window = window;
    return settings;
}

const WindowState kWindow{100, 80, 1200, 800, false};

// The file the host writes for lang fr, notices on, open-at-login seeded and a normal window.
const char kFullFile[] = R"({
  "lang": "fr",
  "notifications": true,
  "autostart_seeded": true,
  "window": {
    "x": 100.0,
    "y": 80.0,
    "width": 1200.0,
    "height": 800.0,
    "maximized": false
  }
})";

const char kDefaultsFile[] = R"({
  "lang": null,
  "notifications": null,
  "autostart_seeded": false,
  "window": null
})";

TEST(SettingsDecode, AcceptsEveryAllowedShape) {
    struct Case {
        const char* name;
        const char* file;
        Settings expected;
    };
    const Case cases[] = {
        {"as written", kFullFile, settings_of(u"fr"_s, true, true, kWindow)},
        {"all nulls", kDefaultsFile, Settings{}},
        {"empty object gives the defaults", "{}", Settings{}},
        {"keys shuffled, window keys too",
         R"({"window": {"maximized": true, "height": 600, "y": -20.5, "width": 900, "x": 10},
             "autostart_seeded": true, "notifications": false, "lang": "en"})",
         settings_of(u"en"_s, false, true, WindowState{10, -20.5, 900, 600, true})},
        {"unknown keys of every type, at the top and inside window",
         R"({"theme": {"accent": [1, {"deep": null}], "on": true}, "lang": "fr",
             "count": 3, "ratio": -0.5, "name": "x", "nothing": null, "list": [],
             "window": {"x": 100, "y": 80, "width": 1200, "height": 800,
                        "monitor": {"id": [1, 2]}, "note": "s", "zoom": null},
             "later": false})",
         settings_of(u"fr"_s, std::nullopt, false, WindowState{100, 80, 1200, 800, false})},
        {"nulls for the optional values",
         R"({"lang": null, "notifications": null, "autostart_seeded": true, "window": null})",
         settings_of(std::nullopt, std::nullopt, true, std::nullopt)},
        {"missing keys take their defaults", R"({"notifications": false})",
         settings_of(std::nullopt, false, false, std::nullopt)},
        {"integers and exponents where numbers go",
         R"({"window": {"x": -5, "y": 0, "width": 12e2, "height": 8E+2}})",
         settings_of(std::nullopt, std::nullopt, false, WindowState{-5, 0, 1200, 800, false})},
        {"white space wherever JSON allows it",
         "\t\r\n {  \"lang\"\n:\t\"en\" ,\r\n\"window\" : { \"x\" :1 ,\"y\": 2,\"width\":400 ,"
         "\"height\" :300 } } \n\t ",
         settings_of(u"en"_s, std::nullopt, false, WindowState{1, 2, 400, 300, false})},
        {"array form with a window object",
         R"(["fr", true, true, {"x": 100, "y": 80, "width": 1200, "height": 800}])",
         settings_of(u"fr"_s, true, true, kWindow)},
        {"array form with a window array of five",
         R"(["en", false, false, [1.5, 2, 800, 600, true]])",
         settings_of(u"en"_s, false, false, WindowState{1.5, 2, 800, 600, true})},
        {"window array of four leaves maximized false", R"({"window": [100, 80, 1200, 800]})",
         settings_of(std::nullopt, std::nullopt, false, kWindow)},
        {"array form with nulls", R"([null, null, false, null])", Settings{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = decode_settings(QByteArray(c.file));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, c.expected);
    }
}

TEST(SettingsDecode, RejectsTheWholeFile) {
    struct Case {
        const char* name;
        QByteArray file;
    };
    const QByteArray full(kFullFile);
    const Case cases[] = {
        {"repeated key", R"({"lang": "en", "lang": "fr"})"},
        {"repeated key inside window",
         R"({"window": {"x": 1, "x": 2, "y": 0, "width": 900, "height": 600}})"},
        {"repeated unknown key", R"({"extra": 1, "lang": "en", "extra": 2})"},
        {"notifications as text", R"({"notifications": "yes"})"},
        {"notifications as number", R"({"notifications": 1})"},
        {"autostart_seeded null", R"({"autostart_seeded": null})"},
        {"autostart_seeded as number", R"({"autostart_seeded": 1})"},
        {"lang as number", R"({"lang": 5})"},
        {"lang as boolean", R"({"lang": true})"},
        {"window as text", R"({"window": "big"})"},
        {"window as number", R"({"window": 5})"},
        {"window number as text", R"({"window": {"x": "1", "y": 0, "width": 900, "height": 600}})"},
        {"maximized null",
         R"({"window": {"x": 1, "y": 0, "width": 900, "height": 600, "maximized": null}})"},
        {"window without width", R"({"window": {"x": 1, "y": 0, "height": 600}})"},
        {"window without height", R"({"lang": "fr", "window": {"x": 1, "y": 0, "width": 900}})"},
        {"window with only x and y", R"({"lang": "fr", "window": {"x": 1, "y": 0}})"},
        {"window array of three", R"({"window": [1, 2, 900]})"},
        {"window array of six", R"({"window": [1, 2, 900, 600, false, 0]})"},
        {"window array with text", R"({"window": [1, 2, "900", 600]})"},
        {"settings array of five", R"(["fr", true, true, null, 1])"},
        {"array form with a wrong type", R"([5, true, true, null])"},
        {"text after the object", full + " x"},
        {"second object after the first", full + "{}"},
        {"comma after the object", full + ","},
        {"NUL and text after the object", full + QByteArray("\0{}", 3)},
        {"not JSON", "lang = fr"},
        {"single quotes", "{'lang': 'fr'}"},
        {"comment", "// settings\n{}"},
        {"NaN literal", R"({"window": {"x": NaN, "y": 0, "width": 900, "height": 600}})"},
        {"empty", ""},
        {"only white space", " \n\t"},
        {"truncated", full.left(full.size() / 2)},
        {"truncated before the last brace", full.chopped(1)},
        {"invalid UTF-8 in lang", "{\"lang\": \"f\xff\"}"},
        {"scalar root true", "true"},
        {"scalar root number", "42"},
        {"scalar root text", R"("fr")"},
        {"scalar root null", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode_settings(c.file), std::nullopt);
    }
}

TEST(SettingsEncode, WritesTheExactBytes) {
    struct Case {
        const char* name;
        Settings settings;
        QByteArray expected;
    };
    const Case cases[] = {
        {"full record", settings_of(u"fr"_s, true, true, kWindow), kFullFile},
        {"all defaults", Settings{}, kDefaultsFile},
        {"fractions, negatives and maximised",
         settings_of(u"en"_s, false, false, WindowState{-12.25, 0.5, 1366.4, 767.5, true}),
         R"({
  "lang": "en",
  "notifications": false,
  "autostart_seeded": false,
  "window": {
    "x": -12.25,
    "y": 0.5,
    "width": 1366.4,
    "height": 767.5,
    "maximized": true
  }
})"},
        {"numbers that are not finite are null",
         settings_of(std::nullopt, std::nullopt, false,
                     WindowState{std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(), 800, false}),
         R"({
  "lang": null,
  "notifications": null,
  "autostart_seeded": false,
  "window": {
    "x": null,
    "y": null,
    "width": null,
    "height": 800.0,
    "maximized": false
  }
})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encode_settings(c.settings), c.expected);
    }
}

TEST(SettingsEncode, EscapesTheLanguageText) {
    struct Case {
        const char* name;
        QString lang;
        QByteArray written; // the JSON string as it appears in the file
    };
    const Case cases[] = {
        {"quote and backslash", QStringLiteral("a\"b\\c"), R"("a\"b\\c")"},
        {"named control characters", QStringLiteral("\b\f\n\r\t"), R"("\b\f\n\r\t")"},
        {"other control characters", QString::fromUtf8("\x01\x1f", 2), R"("\u0001\u001f")"},
        {"nul", QString(QChar(0)), R"("\u0000")"},
        {"slash and DEL pass through", QStringLiteral("a/b\x7f"), "\"a/b\x7f\""},
        {"non-ASCII as UTF-8",
         QString::fromUtf8("fran\xc3\xa7"
                           "ais \xe2\x98\x83 \xf0\x9f\x98\x80"),
         "\"fran\xc3\xa7"
         "ais \xe2\x98\x83 \xf0\x9f\x98\x80\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Settings settings = settings_of(c.lang, std::nullopt, false, std::nullopt);
        const QByteArray bytes = encode_settings(settings);
        EXPECT_TRUE(bytes.contains("\n  \"lang\": " + c.written + ",\n")) << bytes.toStdString();
        const auto decoded = decode_settings(bytes);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->lang, c.lang);
    }
}

TEST(SettingsEncode, DecodesBackToTheSameRecord) {
    const Settings records[] = {
        Settings{},
        settings_of(u"fr"_s, true, true, kWindow),
        settings_of(u"en"_s, false, false, WindowState{-10000, 19999.999, 400, 300, true}),
        settings_of(QString::fromUtf8("\"\\\n\xc3\xa9"), std::nullopt, true,
                    WindowState{0.1 + 0.2, 1e-7, 1e21, 123456.789, false}),
        settings_of(std::nullopt, true, false,
                    WindowState{5e-324, -1.7976931348623157e308, 1e16, 9007199254740993.0, true}),
    };
    for (const Settings& record : records) {
        const QByteArray bytes = encode_settings(record);
        SCOPED_TRACE(bytes.toStdString());
        const auto decoded = decode_settings(bytes);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, record);
        EXPECT_EQ(encode_settings(*decoded), bytes);
    }
}

TEST(SettingsEncode, ObjectAndArrayFormsAreWrittenAsTheObjectForm) {
    const auto from_array = decode_settings(R"(["fr", true, true, [100, 80, 1200, 800, false]])");
    ASSERT_TRUE(from_array.has_value());
    EXPECT_EQ(encode_settings(*from_array), QByteArray(kFullFile));
}

TEST(FormatNumber, ShortestRoundTripWithAFractionOrExponent) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {1200, "1200.0"},
        {0, "0.0"},
        {-0.0, "-0.0"},
        {1, "1.0"},
        {-1200.5, "-1200.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {123456.789, "123456.789"},
        {1e15, "1000000000000000.0"},
        {1234567890123456, "1234567890123456.0"},
        {9007199254740992, "9007199254740992.0"},
        {1e16, "1e16"},
        {1.5e16, "1.5e16"},
        {1e17, "1e17"},
        {123456789012345680, "1.2345678901234568e17"},
        {1e21, "1e21"},
        {-1e21, "-1e21"},
        {1.7976931348623157e308, "1.7976931348623157e308"},
        {0.0001, "0.0001"},
        {0.00001, "0.00001"},
        {0.000012345, "0.000012345"},
        {1e-6, "1e-6"},
        {1e-7, "1e-7"},
        {1.5e-7, "1.5e-7"},
        {-2.5e-9, "-2.5e-9"},
        {5e-324, "5e-324"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const QByteArray text = format_number(c.value);
        EXPECT_EQ(text, QByteArray(c.expected));
        // Reads back to the same 64-bit value, sign of zero included.
        const double back = std::strtod(text.constData(), nullptr);
        EXPECT_EQ(back, c.value);
        EXPECT_EQ(std::signbit(back), std::signbit(c.value));
        // Never a bare integer, so readers see a floating point number.
        EXPECT_TRUE(text.contains('.') || text.contains('e'));
    }
}

TEST(FormatNumber, NotFiniteIsNull) {
    const double values[] = {
        std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (double value : values) {
        EXPECT_EQ(format_number(value), QByteArray("null"));
    }
}

} // namespace
