#pragma once

#include "check/manifest.h"
#include "check/update_config.h"
#include "signature/minisign.h"

#include <QString>

#include <optional>
#include <variant>

namespace harlune {

// One check and, when asked, one install: built for each check from the configuration.
class UpdateChecker {
public:
    // The checker, or the text saying why the configuration cannot make one.
    static std::variant<UpdateChecker, QString> build(const UpdateConfig& config);

    // The newer release on offer, none when the running version is the newest, or the failure.
    std::variant<std::optional<Release>, QString> check() const;

    // Downloads the release's package, checks its signature and installs it; the failure text,
    // with the installed folder untouched, or none once the new folder is in place.
    std::optional<QString> download_and_install(const Release& release) const;

private:
    UpdateChecker(const UpdateConfig& config, QUrl manifest, MinisignKey key, Version running);

    const UpdateConfig& config_;
    QUrl manifest_;
    MinisignKey key_;
    Version running_;
};

} // namespace harlune
