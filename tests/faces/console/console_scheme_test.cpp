// The script that tells console pages the app's light or dark: only two words ever reach the
// page, and the base goes in as a literal, so no address changes what the script does.

#include "console/console_scheme.h"
#include "console/console_script.h"
#include "support/qt_printing.h"

#include <gtest/gtest.h>

namespace {

using harlune::platform::ColorScheme;

TEST(ConsoleScheme, OneWordPerScheme) {
    EXPECT_EQ(harlune::scheme_word(ColorScheme::Dark), QStringLiteral("dark"));
    EXPECT_EQ(harlune::scheme_word(ColorScheme::Light), QStringLiteral("light"));
}

TEST(ConsoleScheme, TheScriptCarriesTheOriginAndTheWordAsLiterals) {
    struct Case {
        const char* base;
        ColorScheme scheme;
        const char* origin;
        const char* word;
    };
    const Case cases[] = {
        {"http://127.0.0.1:47615/console", ColorScheme::Dark, "\"http://127.0.0.1:47615\"",
         "\"dark\""},
        {"https://app.example/console", ColorScheme::Light, "\"https://app.example\"", "\"light\""},
        {"data:text/html,x", ColorScheme::Dark, "null", "\"dark\""},
    };
    for (const Case& c : cases) {
        const QString script =
            harlune::console_scheme_script(QUrl(QString::fromUtf8(c.base)), c.scheme);
        EXPECT_TRUE(script.contains(QStringLiteral("var origin = ") + QString::fromUtf8(c.origin) +
                                    QStringLiteral(";")))
            << script.toStdString();
        EXPECT_TRUE(script.contains(QStringLiteral("var scheme = ") + QString::fromUtf8(c.word) +
                                    QStringLiteral(";")))
            << script.toStdString();
    }
}

TEST(ConsoleScheme, AHostileBaseStaysInsideItsLiteral) {
    const QUrl base(QStringLiteral("https://app.example/con'sole\"</script>"));
    const QString script = harlune::console_scheme_script(base, ColorScheme::Dark);
    EXPECT_FALSE(script.contains(QStringLiteral("</script"), Qt::CaseInsensitive));
    const auto page_script = harlune::console_scheme_page_script(base, ColorScheme::Dark);
    EXPECT_EQ(page_script.sourceCode(), script);
    EXPECT_EQ(page_script.injectionPoint(), QWebEngineScript::DocumentCreation);
    EXPECT_FALSE(page_script.runsOnSubFrames());
}

} // namespace
