#include "check/version.h"

#include <algorithm>
#include <tuple>

namespace harlune {

namespace {

bool is_identifier_char(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('-');
}

bool all_digits(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

bool valid_identifier(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), is_identifier_char);
}

// A number of the version's core or a numeric pre-release identifier: no leading zero.
std::optional<std::uint64_t> number(const QString& text) {
    if (!all_digits(text) || (text.size() > 1 && text.front() == QLatin1Char('0'))) {
        return std::nullopt;
    }
    bool ok = false;
    const std::uint64_t value = text.toULongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::strong_ordering compare_identifiers(const QString& a, const QString& b) {
    const bool a_numeric = all_digits(a);
    const bool b_numeric = all_digits(b);
    if (a_numeric && b_numeric) {
        return a.toULongLong() <=> b.toULongLong();
    }
    if (a_numeric != b_numeric) {
        // Numeric identifiers come first.
        return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    const int order = QString::compare(a, b, Qt::CaseSensitive);
    return order <=> 0;
}

} // namespace

std::optional<Version> parse_version(const QString& text) {
    QString rest = text;
    const qsizetype plus = rest.indexOf(QLatin1Char('+'));
    if (plus >= 0) {
        const QStringList build = rest.mid(plus + 1).split(QLatin1Char('.'));
        if (!std::all_of(build.begin(), build.end(), valid_identifier)) {
            return std::nullopt;
        }
        rest.truncate(plus);
    }
    Version version;
    const qsizetype minus = rest.indexOf(QLatin1Char('-'));
    if (minus >= 0) {
        version.pre_release = rest.mid(minus + 1).split(QLatin1Char('.'));
        for (const QString& identifier : version.pre_release) {
            if (!valid_identifier(identifier) || (all_digits(identifier) && !number(identifier))) {
                return std::nullopt;
            }
        }
        rest.truncate(minus);
    }
    const QStringList core = rest.split(QLatin1Char('.'));
    if (core.size() != 3) {
        return std::nullopt;
    }
    const auto major = number(core[0]);
    const auto minor = number(core[1]);
    const auto patch = number(core[2]);
    if (!major || !minor || !patch) {
        return std::nullopt;
    }
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

std::strong_ordering compare_versions(const Version& a, const Version& b) {
    if (const auto core =
            std::tie(a.major, a.minor, a.patch) <=> std::tie(b.major, b.minor, b.patch);
        core != 0) {
        return core;
    }
    if (a.pre_release.isEmpty() != b.pre_release.isEmpty()) {
        // A release comes after any of its pre-releases.
        return a.pre_release.isEmpty() ? std::strong_ordering::greater : std::strong_ordering::less;
    }
    const qsizetype shared = std::min(a.pre_release.size(), b.pre_release.size());
    for (qsizetype i = 0; i < shared; ++i) {
        if (const auto order = compare_identifiers(a.pre_release[i], b.pre_release[i]);
            order != 0) {
            return order;
        }
    }
    return a.pre_release.size() <=> b.pre_release.size();
}

} // namespace harlune
