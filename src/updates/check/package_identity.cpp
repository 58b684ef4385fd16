#include "check/package_identity.h"

#include "check/version.h"

#include <QList>

namespace harlune {

namespace {

constexpr char kName[] = "harlune";
// A comment quoted in a failure text is cut: it comes from whoever made the signature.
constexpr qsizetype kShownChars = 120;

QString shown(const QByteArray& comment) {
    const QString text = QString::fromUtf8(comment);
    return text.size() <= kShownChars ? text : text.left(kShownChars) + QStringLiteral("…");
}

} // namespace

std::optional<PackageIdentity> read_package_identity(const QByteArray& trusted_comment) {
    // Exactly single spaces between the words: the comment is compared as the tool wrote it.
    const QList<QByteArray> words = trusted_comment.split(' ');
    if (words.size() < 2 || words.size() > 3 || words[0] != kName) {
        return std::nullopt;
    }
    const QString version = QString::fromLatin1(words[1]);
    if (!parse_version(version)) {
        return std::nullopt;
    }
    PackageIdentity identity{version, std::nullopt};
    if (words.size() == 3) {
        if (words[2].isEmpty()) {
            return std::nullopt;
        }
        identity.target = QString::fromUtf8(words[2]);
    }
    return identity;
}

std::optional<QString> package_identity_mismatch(const QByteArray& trusted_comment,
                                                 const QString& version, const QString& target) {
    const auto identity = read_package_identity(trusted_comment);
    if (!identity) {
        return QStringLiteral("the package is signed as \"%1\", which names no Harlune package")
            .arg(shown(trusted_comment));
    }
    if (identity->version != version) {
        return QStringLiteral("the package is signed as version %1, not the %2 on offer")
            .arg(shown(identity->version.toUtf8()), version);
    }
    if (identity->target && *identity->target != target) {
        return QStringLiteral("the package is signed for %1, not for %2")
            .arg(shown(identity->target->toUtf8()), target);
    }
    return std::nullopt;
}

} // namespace harlune
