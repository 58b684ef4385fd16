#pragma once

#include "check/manifest.h"
#include "check/update_config.h"
#include "install/portable_install.h"
#include "signature/minisign.h"

#include <QString>

#include <optional>
#include <stop_token>
#include <variant>

namespace harlune {

// One check and, when asked, one install: built for each check from the configuration. A stop
// request cuts its network requests and tools short.
class UpdateChecker {
public:
    // The checker, or the text saying why the configuration cannot make one.
    static std::variant<UpdateChecker, QString> build(const UpdateConfig& config,
                                                      std::stop_token stop);

    // The newer release on offer, none when the running version is the newest, or the failure.
    std::variant<std::optional<Release>, QString> check() const;

    // Downloads the release's package, checks that its signature holds and that the signed
    // trusted comment names exactly this release for this system, and installs it; the failure,
    // with the installed folder untouched, or none once the new folder is in place. One install
    // of the folder at a time: another one running is a failure.
    std::optional<InstallFailure> download_and_install(const Release& release) const;

private:
    UpdateChecker(const UpdateConfig& config, QUrl manifest, MinisignKey key, Version running,
                  std::stop_token stop);

    std::optional<InstallFailure> download(const Release& release, const QString& package) const;
    std::optional<InstallFailure> verify(const Release& release, const QString& package) const;

    const UpdateConfig& config_;
    QUrl manifest_;
    MinisignKey key_;
    Version running_;
    std::stop_token stop_;
};

} // namespace harlune
