#include "check/update_checker.h"

#include "check/fetch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace harlune {

namespace {

using namespace std::chrono_literals;

const FetchLimits kManifestLimits{1 << 20, 30s, 60s};
// Far above what the program, its agent and its page weigh, and a bound on a hostile host.
const FetchLimits kPackageLimits{qint64(512) << 20, 60s, 30min};

const char kSignatureFailed[] = "The signature verification failed";

bool success(int status) {
    return status >= 200 && status < 300;
}

std::optional<QString> check_signature(const QString& package, const QString& signature_text,
                                       const MinisignKey& key) {
    const auto signature = read_minisign_signature(signature_text);
    QFile file(package);
    if (!signature || !file.open(QIODevice::ReadOnly) ||
        verify_minisign(file, *signature, key) != Verdict::Verified) {
        return QLatin1String(kSignatureFailed);
    }
    return std::nullopt;
}

} // namespace

UpdateChecker::UpdateChecker(const UpdateConfig& config, QUrl manifest, MinisignKey key,
                             Version running)
    : config_(config), manifest_(std::move(manifest)), key_(key), running_(std::move(running)) {}

std::variant<UpdateChecker, QString> UpdateChecker::build(const UpdateConfig& config) {
    const QUrl manifest = manifest_url(config.manifest_template);
    if (!manifest.isValid() ||
        manifest.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) {
        return QStringLiteral("the update manifest address %1 is not an https address")
            .arg(config.manifest_template);
    }
    const auto key = read_minisign_key(config.public_key);
    if (!key) {
        return QStringLiteral("the update public key is not a minisign public key");
    }
    const auto running = parse_version(config.running_version);
    if (!running) {
        return QStringLiteral("the running version %1 is not a version")
            .arg(config.running_version);
    }
    return UpdateChecker(config, manifest, *key, *running);
}

std::variant<std::optional<Release>, QString> UpdateChecker::check() const {
    const Fetched answer = fetch(manifest_, kManifestLimits, config_.authority);
    if (answer.failure) {
        return *answer.failure;
    }
    if (answer.status == 204) {
        return std::optional<Release>();
    }
    if (!success(answer.status)) {
        return QStringLiteral("update endpoint did not respond with a successful status code");
    }
    auto release = read_manifest(answer.body, platform_key());
    if (auto* failure = std::get_if<QString>(&release)) {
        return *failure;
    }
    // Only a newer version counts: never a downgrade, never the same one again.
    if (compare_versions(std::get<Release>(release).version, running_) <= 0) {
        return std::optional<Release>();
    }
    return std::optional(std::get<Release>(std::move(release)));
}

std::optional<QString> UpdateChecker::download_and_install(const Release& release) const {
    const QString parent = QFileInfo(config_.install.folder).absolutePath();
    // Beside the installed folder, so that the new folder is renamed into place, never copied.
    QTemporaryDir staging(parent + QStringLiteral("/.harlune-update-XXXXXX"));
    if (!staging.isValid()) {
        return QStringLiteral("the folder %1 cannot hold the update: %2")
            .arg(parent, staging.errorString());
    }
    const QString package = staging.filePath(QStringLiteral("package.tar.gz"));
    QFile sink(package);
    if (!sink.open(QIODevice::WriteOnly)) {
        return QStringLiteral("the download cannot be written: %1").arg(sink.errorString());
    }
    const Fetched download = fetch(release.url, kPackageLimits, config_.authority, &sink);
    if (download.failure) {
        return *download.failure;
    }
    if (!success(download.status)) {
        return QStringLiteral("Download request failed with status: %1 %2")
            .arg(download.status)
            .arg(download.reason)
            .trimmed();
    }
    if (!sink.flush()) {
        return QStringLiteral("the download cannot be written: %1").arg(sink.errorString());
    }
    sink.close();
    if (auto failure = check_signature(package, release.signature, key_)) {
        return failure;
    }
    return install_portable(config_.install, package, staging.path());
}

} // namespace harlune
