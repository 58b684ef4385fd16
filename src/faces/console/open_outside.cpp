#include "console/open_outside.h"

#include "console/address.h"
#include "console/log_category.h"
#include "console/person_input.h"

#include <QDesktopServices>
#include <QUrlQuery>

#include <chrono>

namespace harlune {

namespace {

// The fields of a mail address that only fill in a message (RFC 6068); field names are not case
// sensitive.
bool message_field(const QString& name) {
    static const char* const kFields[] = {"to", "cc", "bcc", "subject", "body"};
    for (const char* field : kFields) {
        if (name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

QUrl mail_address(const QUrl& target) {
    QUrlQuery kept;
    for (const auto& [name, value] : QUrlQuery(target).queryItems(QUrl::FullyEncoded)) {
        if (message_field(QUrl::fromPercentEncoding(name.toUtf8()))) {
            kept.addQueryItem(name, value);
        }
    }
    QUrl address = target;
    address.setFragment(QString());
    if (kept.isEmpty()) {
        address.setQuery(QString());
    } else {
        address.setQuery(kept.query(QUrl::FullyEncoded), QUrl::StrictMode);
    }
    return address;
}

} // namespace

bool opens_outside(const QUrl& target) {
    if (!target.isValid() || !kept_address(target)) {
        return false;
    }
    if (target.scheme() == QLatin1String("mailto")) {
        return true;
    }
    return target.scheme() == QLatin1String("https") && target.userInfo().isEmpty();
}

std::optional<QUrl> outside_address(const QUrl& target) {
    if (!opens_outside(target)) {
        return std::nullopt;
    }
    if (target.scheme() == QLatin1String("mailto")) {
        return mail_address(target);
    }
    return target;
}

WayOut::WayOut(PersonInput* input) : input_(input), budget_(kPerMinute, std::chrono::minutes(1)) {}

bool WayOut::offer(const QUrl& target, bool by_person) {
    const std::optional<QUrl> address = outside_address(target);
    // The gesture is spent only on an address that could go out.
    if (!by_person || !address || input_ == nullptr || !input_->spend() ||
        !budget_.take(RateBudget::Clock::now())) {
        return refuse();
    }
    // A failure of the system's opener is not ours to report.
    QDesktopServices::openUrl(*address);
    return true;
}

bool WayOut::refuse() {
    if (!told_) {
        told_ = true;
        qCInfo(lcConsole) << "an address that a page asked to open outside was kept from the "
                             "system; later ones are not logged";
    }
    return false;
}

} // namespace harlune
