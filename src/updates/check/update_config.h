#pragma once

#include "install/portable_folder.h"

#include <QString>
#include <QUrl>

namespace harlune {

// What the host gives its updater, fixed when the program is built but for where it runs.
struct UpdateConfig {
    // An https address with {{target}} and {{arch}} in it.
    QString manifest_template;
    // The Base64 text of the minisign public-key file that every package must be signed with.
    QString public_key;
    // A PEM file of one more certificate authority to trust; test builds only, else empty.
    QString authority;
    QString running_version;
    PortableFolder install;
};

// This system and processor as manifests name them, such as "linux-x86_64".
QString update_target();
QString update_arch();
QString platform_key();

QUrl manifest_url(const QString& manifest_template);

} // namespace harlune
