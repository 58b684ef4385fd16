// The update host's manifest as the updater reads it: every rule and every failure text.

#include "check/manifest.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using harlune::read_manifest;
using harlune::Release;

const QString kPlatform = QStringLiteral("linux-x86_64");

struct Refusal {
    const char* name;
    QByteArray manifest;
    QString failure;
    // The text goes on with the JSON reader's own words.
    bool reader_words = false;
};

class ManifestRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(ManifestRefusal, SaysWhy) {
    const auto read = read_manifest(GetParam().manifest, kPlatform);
    ASSERT_TRUE(std::holds_alternative<QString>(read)) << GetParam().name;
    const QString& text = std::get<QString>(read);
    if (GetParam().reader_words) {
        EXPECT_TRUE(text.startsWith(GetParam().failure) && text.size() > GetParam().failure.size())
            << text.toStdString();
    } else {
        EXPECT_EQ(text.toStdString(), GetParam().failure.toStdString());
    }
}

const QString kUrlNotSet = QStringLiteral("the `url` field was not set on the updater response");
const QString kSignatureNotSet =
    QStringLiteral("the `signature` field was not set on the updater response");

INSTANTIATE_TEST_SUITE_P(
    Manifests, ManifestRefusal,
    ::testing::Values(
        Refusal{"not json", "<html>", QStringLiteral("the updater response is not valid JSON: "),
                true},
        Refusal{"an array", "[]", QStringLiteral("the updater response is not a JSON object")},
        Refusal{"no version", R"({"url":"https://a.test/p","signature":"s"})",
                QStringLiteral("the `version` field was not set on the updater response")},
        Refusal{"version not text", R"({"version":1,"url":"https://a.test/p","signature":"s"})",
                QStringLiteral("invalid value for `version`: 1")},
        Refusal{"version not a version",
                R"({"version":"next","url":"https://a.test/p","signature":"s"})",
                QStringLiteral("invalid value for `version`: next")},
        Refusal{"notes not text",
                R"({"version":"1.0.0","notes":["a"],"url":"https://a.test/p","signature":"s"})",
                QStringLiteral("invalid value for `notes`: [\"a\"]")},
        Refusal{
            "pub_date not a date",
            R"({"version":"1.0.0","pub_date":"yesterday","url":"https://a.test/p","signature":"s"})",
            QStringLiteral("invalid value for `pub_date`: yesterday")},
        Refusal{
            "pub_date without offset",
            R"({"version":"1.0.0","pub_date":"2026-12-13T10:00:00","url":"https://a.test/p","signature":"s"})",
            QStringLiteral("invalid value for `pub_date`: 2026-12-13T10:00:00")},
        Refusal{
            "pub_date on no such day",
            R"({"version":"1.0.0","pub_date":"2026-02-30T10:00:00Z","url":"https://a.test/p","signature":"s"})",
            QStringLiteral("invalid value for `pub_date`: 2026-02-30T10:00:00Z")},
        Refusal{"pub_date not text",
                R"({"version":"1.0.0","pub_date":5,"url":"https://a.test/p","signature":"s"})",
                QStringLiteral("invalid value for `pub_date`: 5")},
        Refusal{"no url", R"({"version":"1.0.0","signature":"s"})", kUrlNotSet},
        Refusal{"url null", R"({"version":"1.0.0","url":null,"signature":"s"})", kUrlNotSet},
        Refusal{"no signature", R"({"version":"1.0.0","url":"https://a.test/p"})",
                kSignatureNotSet},
        Refusal{"http url", R"({"version":"1.0.0","url":"http://a.test/p","signature":"s"})",
                QStringLiteral(
                    "the update download URL http://a.test/p does not use the `https` protocol")},
        Refusal{"file url", R"({"version":"1.0.0","url":"file:///etc/passwd","signature":"s"})",
                QStringLiteral("the update download URL file:///etc/passwd does not use the "
                               "`https` protocol")},
        Refusal{"https without host", R"({"version":"1.0.0","url":"https://","signature":"s"})",
                QStringLiteral("invalid value for `url`: https://")},
        Refusal{
            "platform missing",
            R"({"version":"1.0.0","platforms":{"windows-x86_64":{"url":"https://a.test/p","signature":"s"}}})",
            QStringLiteral("the platform `linux-x86_64` was not found in the response "
                           "`platforms` object")},
        Refusal{
            "platform without url",
            R"({"version":"1.0.0","platforms":{"linux-x86_64":{"signature":"s"}},"url":"https://a.test/top","signature":"t"})",
            kUrlNotSet},
        Refusal{"platform without signature",
                R"({"version":"1.0.0","platforms":{"linux-x86_64":{"url":"https://a.test/p"}}})",
                kSignatureNotSet},
        Refusal{
            "platform http",
            R"({"version":"1.0.0","platforms":{"linux-x86_64":{"url":"http://a.test/p","signature":"s"}}})",
            QStringLiteral(
                "the update download URL http://a.test/p does not use the `https` protocol")},
        Refusal{"repeated key",
                R"({"version":"1.0.0","version":"2.0.0","url":"https://a.test/p","signature":"s"})",
                QStringLiteral("the updater response is not valid JSON: "), true}),
    [](const auto& named) {
        std::string name = named.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

Release read(const QByteArray& manifest) {
    auto result = read_manifest(manifest, kPlatform);
    if (const auto* failure = std::get_if<QString>(&result)) {
        ADD_FAILURE() << failure->toStdString();
        return {};
    }
    return std::get<Release>(result);
}

TEST(Manifest, TopLevelLocation) {
    const Release release = read(
        R"({"version":"0.1.75","notes":"Fixes","pub_date":"2026-12-13T10:00:00.5+01:00","url":"https://updates.test/h.tar.gz","signature":"c2ln"})");
    EXPECT_EQ(release.version_text, QStringLiteral("0.1.75"));
    EXPECT_EQ(release.notes, QStringLiteral("Fixes"));
    EXPECT_EQ(release.url.toString(), QStringLiteral("https://updates.test/h.tar.gz"));
    EXPECT_EQ(release.signature, QStringLiteral("c2ln"));
}

TEST(Manifest, ThePlatformsEntryWinsOverTheTopLevel) {
    const Release release = read(
        R"({"version":"0.1.75","url":"https://a.test/top","signature":"top","platforms":{"windows-x86_64":{"url":"https://a.test/w","signature":"w"},"linux-x86_64":{"url":"https://a.test/l","signature":"l"}}})");
    EXPECT_EQ(release.url.toString(), QStringLiteral("https://a.test/l"));
    EXPECT_EQ(release.signature, QStringLiteral("l"));
}

TEST(Manifest, OptionalFieldsMayBeNullOrAbsent) {
    const Release release = read(
        R"({"version":"1.0.0-rc.1","notes":null,"pub_date":null,"url":"HTTPS://a.test/p","signature":"s"})");
    EXPECT_TRUE(release.notes.isEmpty());
    EXPECT_EQ(release.version_text, QStringLiteral("1.0.0-rc.1"));
}

TEST(Manifest, AHostileValueIsCutInTheText) {
    const QByteArray huge(100000, 'x');
    const auto result = read_manifest(
        R"({"version":")" + huge + R"(","url":"https://a","signature":"s"})", kPlatform);
    ASSERT_TRUE(std::holds_alternative<QString>(result));
    EXPECT_LT(std::get<QString>(result).size(), 300);
}

TEST(Manifest, DeepNestingIsRefusedInWords) {
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    const auto result = read_manifest(deep, kPlatform);
    ASSERT_TRUE(std::holds_alternative<QString>(result));
    EXPECT_TRUE(std::get<QString>(result).startsWith(
        QStringLiteral("the updater response is not valid JSON: ")));
}

} // namespace
