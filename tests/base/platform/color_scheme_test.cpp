#include "platform/color_scheme.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace {

using harlune::platform::ColorScheme;
using harlune::platform::portal_color_scheme;

struct PortalCase {
    quint32 value;
    std::optional<ColorScheme> scheme;
};

class PortalValue : public testing::TestWithParam<PortalCase> {};

TEST_P(PortalValue, ReadsAsTheDesktopMeansIt) {
    EXPECT_EQ(portal_color_scheme(GetParam().value), GetParam().scheme);
}

INSTANTIATE_TEST_SUITE_P(
    ColorScheme, PortalValue,
    testing::Values(PortalCase{0, std::nullopt}, PortalCase{1, ColorScheme::Dark},
                    PortalCase{2, ColorScheme::Light}, PortalCase{3, std::nullopt},
                    PortalCase{std::numeric_limits<quint32>::max(), std::nullopt}),
    [](const testing::TestParamInfo<PortalCase>& named) {
        return "value_" + std::to_string(named.param.value);
    });

} // namespace
