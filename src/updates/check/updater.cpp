#include "check/updater.h"

#include "check/update_checker.h"
#include "errors/errors.h"
#include "install/portable_folder.h"

namespace harlune {

namespace {

Outcome answer(const std::optional<Release>& release) {
    return Outcome::success(
        {{"enabled", true},
         {"available",
          release ? nlohmann::json(release->version_text.toStdString()) : nlohmann::json()}});
}

QString check_failure(const QString& text) {
    ErrorKind kind = classify(text);
    if (kind == ErrorKind::Unknown) {
        kind = ErrorKind::Update;
    }
    return error_text(kind, QStringLiteral("could not check for updates: ") + text);
}

QString offer_key(const Release& release) {
    return release.version_text + QLatin1Char('\n') + release.url.toString() + QLatin1Char('\n') +
           release.signature;
}

UpdateRun stopped() {
    return {Outcome::unanswered(), UpdateRun::End::Stopped};
}

} // namespace

Updater::Updater(UpdateConfig config) : config_(std::move(config)) {}

void Updater::stop() {
    stop_.request_stop();
}

bool Updater::offered_anew(const Release& release) {
    if (refused_versions(config_.install).contains(release.version_text)) {
        return false;
    }
    const std::lock_guard lock(refused_mutex_);
    return !refused_.contains(offer_key(release));
}

void Updater::refuse(const Release& release) {
    const std::lock_guard lock(refused_mutex_);
    refused_.insert(offer_key(release));
}

UpdateRun Updater::run(bool install) {
    const std::stop_token stop = stop_.get_token();
    if (stop.stop_requested()) {
        return stopped();
    }
    auto checker = UpdateChecker::build(config_, stop);
    if (const auto* failure = std::get_if<QString>(&checker)) {
        return {Outcome::failed(classified_error_text(*failure))};
    }
    const UpdateChecker& updates = std::get<UpdateChecker>(checker);
    auto found = updates.check();
    if (stop.stop_requested()) {
        return stopped();
    }
    if (const auto* failure = std::get_if<QString>(&found)) {
        return {Outcome::failed(check_failure(*failure))};
    }
    auto& release = std::get<std::optional<Release>>(found);
    if (release && !offered_anew(*release)) {
        release.reset();
    }
    if (!release || !install) {
        return {answer(release)};
    }
    if (const auto failure = updates.download_and_install(*release)) {
        if (stop.stop_requested()) {
            return stopped();
        }
        if (failure->package_at_fault) {
            refuse(*release);
        }
        return {Outcome::failed(error_text(
            ErrorKind::Update, QStringLiteral("the update was refused: ") + failure->text))};
    }
    return {Outcome::success(nullptr), UpdateRun::End::Installed};
}

} // namespace harlune
