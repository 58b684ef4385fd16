#include "console/load_failure.h"

#include "errors/errors.h"

namespace harlune {

namespace {

// The engine's codes: a load cut short by another load, or by a navigation rule.
constexpr int kAborted = -3;
constexpr int kBlockedByClient = -20;
constexpr int kTimedOut = -7;
constexpr int kConnectionTimedOut = -118;
constexpr int kFirstServerError = 500;

} // namespace

std::optional<QString> load_failure_text(const FinishedLoad& load) {
    if (load.domain == LoadErrorDomain::HttpStatus) {
        if (load.code < kFirstServerError && !load.error_page) {
            return std::nullopt;
        }
        return error_text(
            ErrorKind::Unknown,
            QStringLiteral("the console answered with the HTTP status %1").arg(load.code));
    }
    if (!load.failed || load.code == kAborted || refused_by_rule(load)) {
        return std::nullopt;
    }
    const bool timed_out = load.code == kTimedOut || load.code == kConnectionTimedOut;
    const ErrorKind kind = timed_out                                  ? ErrorKind::Timeout
                           : load.domain == LoadErrorDomain::Internal ? ErrorKind::Unknown
                                                                      : ErrorKind::Network;
    return error_text(
        kind, QStringLiteral("the console page could not load: %1 (%2)")
                  .arg(load.error.isEmpty() ? QStringLiteral("no reason given") : load.error)
                  .arg(load.code));
}

bool cut_short(const FinishedLoad& load) {
    return load.failed && load.domain != LoadErrorDomain::HttpStatus && load.code == kAborted;
}

bool refused_by_rule(const FinishedLoad& load) {
    return load.failed && load.domain != LoadErrorDomain::HttpStatus &&
           load.code == kBlockedByClient;
}

} // namespace harlune
