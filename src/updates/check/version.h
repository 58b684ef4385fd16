#pragma once

#include <QString>
#include <QStringList>

#include <compare>
#include <cstdint>
#include <optional>

namespace harlune {

// A version as releases are numbered: major.minor.patch, an optional pre-release after "-" and
// optional build data after "+", which takes no part in the order.
struct Version {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    QStringList pre_release;
};

// None when the text is not such a version: numbers without leading zeros that fit 64 bits,
// identifiers of ASCII letters, digits and hyphens, nothing empty.
std::optional<Version> parse_version(const QString& text);

// Numbers compare as numbers (1.10.0 after 1.9.9); a pre-release comes before its release.
std::strong_ordering compare_versions(const Version& a, const Version& b);

} // namespace harlune
