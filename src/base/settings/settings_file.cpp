#include "settings/settings_file.h"

#include "core/identity.h"
#include "platform/app_folders.h"
#include "platform/atomic_file.h"
#include "settings/settings_codec.h"

#include <QFile>

namespace harlune {

QString settings_path() {
    const auto base = platform::roaming_app_data_dir();
    if (!base) {
        return QStringLiteral("settings.json");
    }
    return *base + QLatin1Char('/') + QLatin1String(identity::kIdentifier) +
           QStringLiteral("/settings.json");
}

Settings load_settings(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return {};
    }
    return decode_settings(bytes).value_or(Settings{});
}

std::error_code save_settings(const QString& path, const Settings& settings) {
    return platform::write_file_atomically(path, encode_settings(settings));
}

void remove_interrupted_saves(const QString& path) {
    platform::remove_abandoned_temporaries(path);
}

} // namespace harlune
