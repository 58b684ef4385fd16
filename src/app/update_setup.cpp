#include "app/update_setup.h"

#include "check/update_build.h"
#include "core/identity.h"

#include <QFileInfo>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <string_view>

namespace harlune {

namespace {

bool test_build() {
    return !std::string_view(update_build::kTestAuthority).empty();
}

} // namespace

std::optional<UpdateConfig> update_config_for(const QString& program_path) {
    const QFileInfo program(program_path);
    if (std::string_view(update_build::kPublicKey).empty() ||
        QFileInfo::exists(program.absolutePath() + QLatin1Char('/') +
                          QLatin1String(kSystemPackageMark))) {
        return std::nullopt;
    }
    return UpdateConfig{QLatin1String(update_build::kManifestTemplate),
                        QLatin1String(update_build::kPublicKey),
                        QLatin1String(update_build::kTestAuthority),
                        QLatin1String(identity::kVersion),
                        {program.absolutePath(), program.fileName()}};
}

LoopWaits update_loop_waits() {
    LoopWaits waits;
    if (!test_build()) {
        return waits;
    }
    const QList<QByteArray> given = qgetenv("HARLUNE_UPDATE_WAITS_MS").split(',');
    bool first_ok = false;
    bool between_ok = false;
    if (given.size() == 2) {
        const qint64 first = given[0].toLongLong(&first_ok);
        const qint64 between = given[1].toLongLong(&between_ok);
        if (first_ok && between_ok && first >= 0 && between >= 0) {
            waits.first = std::chrono::milliseconds(first);
            waits.between = std::chrono::milliseconds(between);
        }
    }
    return waits;
}

QByteArray update_facts() {
    const nlohmann::json facts = {{"version", std::string(identity::kVersion)},
                                  {"manifest", update_build::kManifestTemplate},
                                  {"public_key", update_build::kPublicKey},
                                  {"test_authority", update_build::kTestAuthority}};
    return QByteArray::fromStdString(facts.dump());
}

} // namespace harlune
