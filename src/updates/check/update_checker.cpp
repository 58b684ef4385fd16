#include "check/update_checker.h"

#include "check/fetch.h"
#include "check/package_identity.h"
#include "install/update_journal.h"
#include "install/update_lock.h"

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

// The staging folder goes, unless a swap cut short left the old folder in it, as the journal
// says: then the next start puts it back.
void remove_staging(const PortableFolder& install, const QString& staging) {
    const auto journal = read_journal(install);
    if (journal && journal->staged.startsWith(staging + QLatin1Char('/')) &&
        QFileInfo::exists(journal->staged)) {
        return;
    }
    QDir(staging).removeRecursively();
}

} // namespace

UpdateChecker::UpdateChecker(const UpdateConfig& config, QUrl manifest, MinisignKey key,
                             Version running, std::stop_token stop)
    : config_(config), manifest_(std::move(manifest)), key_(key), running_(std::move(running)),
      stop_(std::move(stop)) {}

std::variant<UpdateChecker, QString> UpdateChecker::build(const UpdateConfig& config,
                                                          std::stop_token stop) {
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
    return UpdateChecker(config, manifest, *key, *running, std::move(stop));
}

std::variant<std::optional<Release>, QString> UpdateChecker::check() const {
    const Fetched answer = fetch(manifest_, kManifestLimits, config_.authority, nullptr, stop_);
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

std::optional<InstallFailure> UpdateChecker::download_and_install(const Release& release) const {
    UpdateLock lock(config_.install);
    if (!lock.take(0ms)) {
        return InstallFailure{QStringLiteral("another update of this folder is being installed")};
    }
    const QString parent = QFileInfo(config_.install.folder).absolutePath();
    // Beside the installed folder, so that the new folder is renamed into place, never copied.
    QTemporaryDir staging(staging_template(config_.install));
    if (!staging.isValid()) {
        return InstallFailure{QStringLiteral("the folder %1 cannot hold the update: %2")
                                  .arg(parent, staging.errorString())};
    }
    staging.setAutoRemove(false);
    const QString package = staging.filePath(QStringLiteral("package.tar.gz"));
    auto failure = download(release, package);
    if (!failure) {
        failure = verify(release, package);
    }
    if (!failure) {
        failure =
            install_portable(config_.install, package, staging.path(), release.version_text, stop_);
    }
    remove_staging(config_.install, staging.path());
    return failure;
}

std::optional<InstallFailure> UpdateChecker::download(const Release& release,
                                                      const QString& package) const {
    QFile sink(package);
    if (!sink.open(QIODevice::WriteOnly)) {
        return InstallFailure{
            QStringLiteral("the download cannot be written: %1").arg(sink.errorString())};
    }
    const Fetched download = fetch(release.url, kPackageLimits, config_.authority, &sink, stop_);
    if (download.failure) {
        return InstallFailure{*download.failure};
    }
    if (!success(download.status)) {
        return InstallFailure{QStringLiteral("Download request failed with status: %1 %2")
                                  .arg(download.status)
                                  .arg(download.reason)
                                  .trimmed()};
    }
    if (!sink.flush()) {
        return InstallFailure{
            QStringLiteral("the download cannot be written: %1").arg(sink.errorString())};
    }
    return std::nullopt;
}

std::optional<InstallFailure> UpdateChecker::verify(const Release& release,
                                                    const QString& package) const {
    const auto signature = read_minisign_signature(release.signature);
    QFile file(package);
    if (!signature || !file.open(QIODevice::ReadOnly) ||
        verify_minisign(file, *signature, key_) != Verdict::Verified) {
        return InstallFailure{QLatin1String(kSignatureFailed), true};
    }
    // The manifest is not signed: the version it offers counts only as the signed comment's.
    if (auto mismatch = package_identity_mismatch(signature->trusted_comment, release.version_text,
                                                  platform_key())) {
        return InstallFailure{*mismatch, true};
    }
    return std::nullopt;
}

} // namespace harlune
