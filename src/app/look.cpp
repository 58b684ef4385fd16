#include "app/look.h"

namespace harlune {

namespace {

constexpr char kEngineFlags[] = "QTWEBENGINE_CHROMIUM_FLAGS";

} // namespace

QByteArray color_scheme_switch(platform::ColorScheme scheme) {
    return scheme == platform::ColorScheme::Dark
               ? QByteArrayLiteral("--blink-settings=preferredColorScheme=0")
               : QByteArrayLiteral("--blink-settings=preferredColorScheme=1");
}

void prefer_color_scheme(platform::ColorScheme scheme) {
    // The engine reads these when it starts; switches already there (a test's, a debugger's)
    // stay before ours.
    QByteArray flags = qgetenv(kEngineFlags);
    if (!flags.isEmpty()) {
        flags += ' ';
    }
    qputenv(kEngineFlags, flags + color_scheme_switch(scheme));
}

QColor paper_color(platform::ColorScheme scheme) {
    return scheme == platform::ColorScheme::Dark ? QColor(0x15, 0x0b, 0x27)
                                                 : QColor(0xfb, 0xfb, 0xfa);
}

QString color_scheme_payload(platform::ColorScheme scheme) {
    return scheme == platform::ColorScheme::Dark ? QStringLiteral("{\"dark\":true}")
                                                 : QStringLiteral("{\"dark\":false}");
}

} // namespace harlune
