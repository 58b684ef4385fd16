#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace harlune {

// What a package says it is in its signature's trusted comment, the one line the signature
// covers besides the package: "harlune VERSION TARGET" (TARGET such as "linux-x86_64"), as the
// release script signs it. Packages signed before the target was added say "harlune VERSION";
// their target is still checked, by their program having to run here.
struct PackageIdentity {
    QString version;
    std::optional<QString> target;
};

// None when the comment names no Harlune package in either form.
std::optional<PackageIdentity> read_package_identity(const QByteArray& trusted_comment);

// Why a package signed with this trusted comment is not the release `version` for `target`;
// none when it is exactly that.
std::optional<QString> package_identity_mismatch(const QByteArray& trusted_comment,
                                                 const QString& version, const QString& target);

} // namespace harlune
