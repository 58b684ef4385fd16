// What the console script is made from: every value goes in as a JSON literal, so no address can
// change what the script does.

#include "console/console_script.h"
#include "json/strict_json.h"
#include "support/qt_printing.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The value of a JSON literal as text; the empty text for null.
QString literal_value(const QString& literal) {
    const QByteArray bytes = literal.toUtf8();
    const auto value = harlune::parse_strict_json(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    EXPECT_TRUE(value.has_value()) << literal.toStdString();
    if (!value || value->is_null()) {
        return {};
    }
    return QString::fromStdString(value->get<std::string>());
}

TEST(ConsoleScript, InputsFromTheBase) {
    struct Case {
        const char* base;
        const char* origin; // empty: null
        const char* secure;
        const char* shortcut_base;
    };
    const Case cases[] = {
        {"https://app.example/console", "https://app.example", "; secure",
         "https://app.example/console"},
        {"https://app.example:443/console", "https://app.example", "; secure",
         "https://app.example/console"},
        {"https://app.example:8443/console", "https://app.example:8443", "; secure",
         "https://app.example:8443/console"},
        {"http://127.0.0.1:47615/console", "http://127.0.0.1:47615", "",
         "http://127.0.0.1:47615/console"},
        {"http://[::1]:8080/console", "http://[::1]:8080", "", "http://[::1]:8080/console"},
        {"http://localhost/console", "http://localhost", "", "http://localhost/console"},
    };
    for (const Case& c : cases) {
        const auto inputs = harlune::console_script_inputs(QUrl(QString::fromUtf8(c.base)));
        EXPECT_EQ(literal_value(inputs.origin), QString::fromUtf8(c.origin)) << c.base;
        EXPECT_NE(inputs.origin, QStringLiteral("null")) << c.base;
        EXPECT_EQ(literal_value(inputs.secure), QString::fromUtf8(c.secure)) << c.base;
        EXPECT_EQ(literal_value(inputs.shortcut_base), QString::fromUtf8(c.shortcut_base))
            << c.base;
    }
}

TEST(ConsoleScript, ABaseWithoutAWebOriginGivesNull) {
    const auto inputs = harlune::console_script_inputs(QUrl(QStringLiteral("data:text/html,x")));
    EXPECT_EQ(inputs.origin, QStringLiteral("null"));
}

TEST(ConsoleScript, TheEightShortcutsInOrder) {
    const auto inputs =
        harlune::console_script_inputs(QUrl(QStringLiteral("https://app.example/console")));
    EXPECT_EQ(inputs.shortcuts, QStringLiteral("[\"\",\"/work\",\"/calendar\",\"/team\",\"/brain\","
                                               "\"/setup\",\"/admin/people\",\"/admin\"]"));
}

TEST(ConsoleScript, QuotesAndScriptEndsInTheBaseStayInsideTheirLiteral) {
    const QString hostile =
        QStringLiteral("https://app.example/con'sole\"</script><script>alert(1)</script>\\");
    const QUrl base(hostile);
    const auto inputs = harlune::console_script_inputs(base);
    EXPECT_EQ(literal_value(inputs.shortcut_base), base.toString(QUrl::FullyEncoded));
    EXPECT_EQ(literal_value(harlune::script_literal(hostile)), hostile);
    const QString literal = harlune::script_literal(hostile);
    EXPECT_FALSE(literal.contains(QStringLiteral("</"))) << literal.toStdString();
    EXPECT_FALSE(literal.mid(1, literal.size() - 2).contains(QRegularExpression("(^|[^\\\\])\"")))
        << literal.toStdString();
    const QString script = harlune::console_script(base);
    EXPECT_FALSE(script.contains(QStringLiteral("</script"), Qt::CaseInsensitive));
    EXPECT_TRUE(script.contains(QStringLiteral("var shortcutBase = ") + inputs.shortcut_base +
                                QStringLiteral(";\n")));
}

} // namespace
