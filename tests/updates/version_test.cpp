// How release versions are read and ordered.

#include "check/version.h"

#include <gtest/gtest.h>

namespace {

using harlune::compare_versions;
using harlune::parse_version;

struct OrderCase {
    const char* lower;
    const char* higher;
};

class VersionOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(VersionOrder, TheLaterVersionComesAfter) {
    const auto lower = parse_version(QLatin1String(GetParam().lower));
    const auto higher = parse_version(QLatin1String(GetParam().higher));
    ASSERT_TRUE(lower && higher);
    EXPECT_TRUE(compare_versions(*lower, *higher) < 0);
    EXPECT_TRUE(compare_versions(*higher, *lower) > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, VersionOrder,
    ::testing::Values(OrderCase{"1.9.9", "1.10.0"}, OrderCase{"0.1.74", "0.1.75"},
                      OrderCase{"0.1.74", "0.2.0"}, OrderCase{"0.9.99", "1.0.0"},
                      OrderCase{"1.0.0-rc.1", "1.0.0"}, OrderCase{"1.0.0-alpha", "1.0.0-alpha.1"},
                      OrderCase{"1.0.0-alpha.1", "1.0.0-alpha.beta"},
                      OrderCase{"1.0.0-alpha.beta", "1.0.0-beta"},
                      OrderCase{"1.0.0-beta.2", "1.0.0-beta.11"},
                      OrderCase{"1.0.0-beta.11", "1.0.0-rc.1"}, OrderCase{"0.1.74", "0.1.75-rc.1"},
                      OrderCase{"18446744073709551614.0.0", "18446744073709551615.0.0"}));

TEST(Version, BuildDataTakesNoPartInTheOrder) {
    const auto plain = parse_version(QStringLiteral("1.2.3"));
    const auto built = parse_version(QStringLiteral("1.2.3+linux.42"));
    ASSERT_TRUE(plain && built);
    EXPECT_TRUE(compare_versions(*plain, *built) == 0);
}

TEST(Version, EqualVersionsAreEqual) {
    const auto a = parse_version(QStringLiteral("0.1.74"));
    ASSERT_TRUE(a);
    EXPECT_TRUE(compare_versions(*a, *a) == 0);
}

class NotAVersion : public ::testing::TestWithParam<const char*> {};

TEST_P(NotAVersion, IsRefused) {
    EXPECT_FALSE(parse_version(QString::fromUtf8(GetParam())).has_value()) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Texts, NotAVersion,
                         ::testing::Values("", "1", "1.2", "1.2.3.4", "v1.2.3", "01.2.3", "1.02.3",
                                           "1.2.03", " 1.2.3", "1.2.3 ", "1.2.3-", "1.2.3+",
                                           "1.2.3-a..b", "1.2.3-01", "1.2.3-ä", "1.-2.3",
                                           "18446744073709551616.0.0", "1.2.3-rc.1+", "a.b.c",
                                           "1..3", "1.2.3\n"));

} // namespace
