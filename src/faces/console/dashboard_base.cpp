#include "console/dashboard_base.h"

namespace harlune {

QString dashboard_base_of(const std::optional<Status>& status, const QString& server_url) {
    if (status && status->dashboard_url) {
        return *status->dashboard_url;
    }
    QString service = server_url;
    if (service.endsWith(QLatin1String("/api"))) {
        service.chop(4);
    }
    return service + QStringLiteral("/console");
}

QString dashboard_base(Guarded<SharedRecord>& shared, const QString& server_url) {
    const std::optional<Status> status =
        shared.with([](const SharedRecord& record) { return record.status; });
    return dashboard_base_of(status, server_url);
}

} // namespace harlune
