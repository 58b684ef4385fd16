#include "app/look.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

using harlune::color_scheme_payload;
using harlune::color_scheme_switch;
using harlune::paper_color;
using harlune::prefer_color_scheme;
using harlune::platform::ColorScheme;

constexpr char kFlags[] = "QTWEBENGINE_CHROMIUM_FLAGS";

class EngineFlags : public testing::Test {
protected:
    void SetUp() override { saved_ = qgetenv(kFlags); }
    void TearDown() override { qputenv(kFlags, saved_); }

private:
    QByteArray saved_;
};

TEST(Look, TheEngineSwitchNamesBlinksScheme) {
    EXPECT_EQ(color_scheme_switch(ColorScheme::Dark), "--blink-settings=preferredColorScheme=0");
    EXPECT_EQ(color_scheme_switch(ColorScheme::Light), "--blink-settings=preferredColorScheme=1");
}

TEST_F(EngineFlags, TheSwitchGoesAfterTheEnginesOwn) {
    qputenv(kFlags, "--disable-gpu");
    prefer_color_scheme(ColorScheme::Dark);
    EXPECT_EQ(qgetenv(kFlags), "--disable-gpu --blink-settings=preferredColorScheme=0");
}

TEST_F(EngineFlags, TheSwitchAloneWhenThereAreNoOthers) {
    qunsetenv(kFlags);
    prefer_color_scheme(ColorScheme::Light);
    EXPECT_EQ(qgetenv(kFlags), "--blink-settings=preferredColorScheme=1");
}

TEST(Look, ThePaperIsThePagesOwn) {
    EXPECT_EQ(paper_color(ColorScheme::Light).name(), QStringLiteral("#fbfbfa"));
    EXPECT_EQ(paper_color(ColorScheme::Dark).name(), QStringLiteral("#150b27"));
}

TEST(Look, ThePageHearsDarkOrNot) {
    EXPECT_EQ(color_scheme_payload(ColorScheme::Dark), QStringLiteral("{\"dark\":true}"));
    EXPECT_EQ(color_scheme_payload(ColorScheme::Light), QStringLiteral("{\"dark\":false}"));
}

} // namespace
