// Prints Qt's own WebChannel client, qwebchannel.js, as the installed Qt carries it in its
// resources, so that a page tested outside the program talks to the real client and not a copy.

#include <QFile>
#include <QWebChannel>

#include <cstdio>

int main() {
    // Referencing the library keeps it linked, and loading it registers its resources.
    const QWebChannel channel;
    QFile script(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!script.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "qwebchannel_js: Qt's qwebchannel.js is not in its resources\n");
        return 1;
    }
    const QByteArray text = script.readAll();
    return std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout) ==
                   static_cast<size_t>(text.size())
               ? 0
               : 1;
}
