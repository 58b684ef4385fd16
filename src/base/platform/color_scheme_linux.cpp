#include "platform/color_scheme.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariant>

namespace harlune::platform {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
// Start-up waits for this answer before the window exists; a desktop that does not answer
// within it is read as having no setting.
constexpr int kReadWaitMs = 500;

// The portal's value arrives wrapped in one variant or two, as the portal's versions differ.
std::optional<ColorScheme> scheme_of(QVariant value) {
    for (int unwrapped = 0; unwrapped < 2; ++unwrapped) {
        if (value.userType() == qMetaTypeId<QDBusVariant>()) {
            value = value.value<QDBusVariant>().variant();
        } else if (value.userType() == qMetaTypeId<QDBusArgument>()) {
            QDBusVariant inner;
            value.value<QDBusArgument>() >> inner;
            value = inner.variant();
        }
    }
    if (value.userType() != QMetaType::UInt) {
        return std::nullopt;
    }
    return portal_color_scheme(value.toUInt());
}

class PortalWatch : public ColorSchemeWatch {
    Q_OBJECT
public:
    PortalWatch() {
        QDBusConnection::sessionBus().connect(
            kPortalService, kPortalPath, kSettings, QStringLiteral("SettingChanged"), this,
            SLOT(on_setting_changed(QString, QString, QDBusVariant)));
    }

private slots:
    void on_setting_changed(const QString& space, const QString& key, const QDBusVariant& value) {
        if (space != kAppearance || key != kColorScheme) {
            return;
        }
        // No preference: the toolkit's palette decides, as at start.
        emit changed(scheme_of(value.variant()).value_or(palette_color_scheme()));
    }
};

} // namespace

ColorScheme desktop_color_scheme() {
    QDBusMessage read = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettings,
                                                       QStringLiteral("Read"));
    read << kAppearance << kColorScheme;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(read, QDBus::Block, kReadWaitMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        if (const auto scheme = scheme_of(reply.arguments().constFirst())) {
            return *scheme;
        }
    }
    return palette_color_scheme();
}

std::unique_ptr<ColorSchemeWatch> ColorSchemeWatch::start() {
    return std::make_unique<PortalWatch>();
}

} // namespace harlune::platform

#include "color_scheme_linux.moc"
