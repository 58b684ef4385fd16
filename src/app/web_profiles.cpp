#include "app/web_profiles.h"

#include "app/page_scheme.h"
#include "core/identity.h"

#include <QStandardPaths>
#include <QWebEngineProfile>

namespace harlune {

QString local_data_dir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QLatin1Char('/') + QLatin1String(identity::kIdentifier);
}

QWebEngineProfile* make_main_page_profile(QObject* parent) {
    auto* profile = new QWebEngineProfile(QStringLiteral("main"), parent);
    const QString folder = local_data_dir() + QStringLiteral("/web/main");
    profile->setPersistentStoragePath(folder + QStringLiteral("/storage"));
    profile->setCachePath(folder + QStringLiteral("/cache"));
    profile->installUrlSchemeHandler(kPageScheme, new PageSchemeHandler(profile));
    return profile;
}

QWebEngineProfile* make_console_profile(QObject* parent) {
    auto* profile = new QWebEngineProfile(QStringLiteral("console"), parent);
    const QString folder = local_data_dir() + QStringLiteral("/web/console");
    profile->setPersistentStoragePath(folder + QStringLiteral("/storage"));
    profile->setCachePath(folder + QStringLiteral("/cache"));
    profile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    return profile;
}

QByteArray console_accept_language(Lang lang) {
    return lang == Lang::Fr ? QByteArrayLiteral("fr-CA,fr;q=0.9") : QByteArrayLiteral("en");
}

void follow_language(QWebEngineProfile& console_profile, Lang lang) {
    console_profile.setHttpAcceptLanguage(QString::fromLatin1(console_accept_language(lang)));
}

} // namespace harlune
