#include "clock.h"

#include <QDateTime>
#include <QString>

namespace harlune::agent {

Clock system_clock() {
    return [] {
        return std::int64_t{QDateTime::currentSecsSinceEpoch()};
    };
}

std::string iso_utc(std::int64_t seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate).toStdString();
}

std::optional<std::int64_t> parse_iso(std::string_view text) {
    const QDateTime when = QDateTime::fromString(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), Qt::ISODate);
    if (!when.isValid()) {
        return std::nullopt;
    }
    return when.toSecsSinceEpoch();
}

} // namespace harlune::agent
