#pragma once

#include "check/version.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <variant>

namespace harlune {

// What the update host offers for one system and processor.
struct Release {
    QString version_text; // as the manifest gives it
    Version version;
    QString notes;
    QString pub_date;
    QUrl url;
    QString signature; // the Base64 text of the package's .minisig file
};

// The manifest's failure texts.
namespace manifest_text {
QString not_set(const char* field);
QString invalid(const char* field, const QString& value);
QString platform_not_found(const QString& platform);
QString not_https(const QString& url);
} // namespace manifest_text

// Reads a manifest answered with a success status, for the platform key such as
// "linux-x86_64": the release, or the failure text.
std::variant<Release, QString> read_manifest(const QByteArray& body, const QString& platform);

} // namespace harlune
