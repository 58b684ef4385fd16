#include "check/update_check.h"

#include "check/update_checker.h"
#include "errors/errors.h"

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

} // namespace

UpdateRun run_update_check(const UpdateConfig& config, bool install) {
    auto checker = UpdateChecker::build(config);
    if (const auto* failure = std::get_if<QString>(&checker)) {
        return {Outcome::failed(classified_error_text(*failure))};
    }
    const UpdateChecker& updates = std::get<UpdateChecker>(checker);
    const auto found = updates.check();
    if (const auto* failure = std::get_if<QString>(&found)) {
        return {Outcome::failed(check_failure(*failure))};
    }
    const auto& release = std::get<std::optional<Release>>(found);
    if (!release || !install) {
        return {answer(release)};
    }
    if (const auto failure = updates.download_and_install(*release)) {
        return {Outcome::failed(
            error_text(ErrorKind::Update, QStringLiteral("the update was refused: ") + *failure))};
    }
    return {Outcome::success(nullptr), true};
}

} // namespace harlune
