// The signed trusted comment ties a package to one release: its name, its version and its
// target; the manifest, which is not signed, only says which release is on offer.

#include "check/package_identity.h"

#include <gtest/gtest.h>

namespace {

using harlune::package_identity_mismatch;

const QString kVersion = QStringLiteral("0.1.75");
const QString kTarget = QStringLiteral("linux-x86_64");

struct CommentCase {
    const char* name;
    QByteArray comment;
    const char* mismatch; // empty: it names exactly the release on offer
};

void PrintTo(const CommentCase& c, std::ostream* os) {
    *os << c.name;
}

class SignedComment : public ::testing::TestWithParam<CommentCase> {};

TEST_P(SignedComment, BindsThePackageToTheRelease) {
    const auto mismatch = package_identity_mismatch(GetParam().comment, kVersion, kTarget);
    if (*GetParam().mismatch == '\0') {
        EXPECT_EQ(mismatch, std::nullopt) << mismatch.value_or(QString()).toStdString();
    } else {
        ASSERT_TRUE(mismatch.has_value());
        EXPECT_EQ(mismatch->toStdString(), GetParam().mismatch);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Comments, SignedComment,
    ::testing::Values(
        CommentCase{"ThisRelease", "harlune 0.1.75 linux-x86_64", ""},
        // Signed before the target was part of it: the target is checked by its program running.
        CommentCase{"OlderFormWithoutTarget", "harlune 0.1.75", ""},
        // An older signed release offered as a newer one: a downgrade.
        CommentCase{"AnOlderRelease", "harlune 0.1.0 linux-x86_64",
                    "the package is signed as version 0.1.0, not the 0.1.75 on offer"},
        CommentCase{"AnOlderReleaseInTheOlderForm", "harlune 0.1.0",
                    "the package is signed as version 0.1.0, not the 0.1.75 on offer"},
        CommentCase{"ANewerRelease", "harlune 0.1.76 linux-x86_64",
                    "the package is signed as version 0.1.76, not the 0.1.75 on offer"},
        CommentCase{"TheSameVersionWithBuildData", "harlune 0.1.75+b1 linux-x86_64",
                    "the package is signed as version 0.1.75+b1, not the 0.1.75 on offer"},
        CommentCase{"APreRelease", "harlune 0.1.75-rc.1 linux-x86_64",
                    "the package is signed as version 0.1.75-rc.1, not the 0.1.75 on offer"},
        CommentCase{"AnotherTarget", "harlune 0.1.75 windows-x86_64",
                    "the package is signed for windows-x86_64, not for linux-x86_64"},
        CommentCase{"AnotherProduct", "other 0.1.75 linux-x86_64",
                    "the package is signed as \"other 0.1.75 linux-x86_64\", which names no "
                    "Harlune package"},
        CommentCase{"TheToolsOwnComment", "timestamp:1760000000\tfile:harlune.tar.gz\thashed",
                    "the package is signed as \"timestamp:1760000000\tfile:harlune.tar.gz\t"
                    "hashed\", which names no Harlune package"},
        CommentCase{"NoVersion", "harlune",
                    "the package is signed as \"harlune\", which names no "
                    "Harlune package"},
        CommentCase{"NotAVersion", "harlune latest linux-x86_64",
                    "the package is signed as \"harlune latest linux-x86_64\", which names no "
                    "Harlune package"},
        CommentCase{"TwoSpaces", "harlune  0.1.75 linux-x86_64",
                    "the package is signed as \"harlune  0.1.75 linux-x86_64\", which names no "
                    "Harlune package"},
        CommentCase{"AWordMore", "harlune 0.1.75 linux-x86_64 extra",
                    "the package is signed as \"harlune 0.1.75 linux-x86_64 extra\", which names "
                    "no Harlune package"},
        CommentCase{"TrailingSpace", "harlune 0.1.75 ",
                    "the package is signed as \"harlune 0.1.75 \", which names no Harlune "
                    "package"},
        CommentCase{"NameInCapitals", "Harlune 0.1.75 linux-x86_64",
                    "the package is signed as \"Harlune 0.1.75 linux-x86_64\", which names no "
                    "Harlune package"},
        CommentCase{"Empty", "", "the package is signed as \"\", which names no Harlune package"}),
    [](const auto& named) { return std::string(named.param.name); });

TEST(SignedComment, ALongHostileCommentIsCutInTheText) {
    const QByteArray comment = "harlune 0.1.75 " + QByteArray(5000, 'x');
    const auto mismatch = package_identity_mismatch(comment, kVersion, kTarget);
    ASSERT_TRUE(mismatch);
    EXPECT_LT(mismatch->size(), 300);
    EXPECT_TRUE(mismatch->startsWith(QStringLiteral("the package is signed for xxx")));
}

} // namespace
