#include "logging/logging.h"

#include <QtGlobal>

#include <cstdio>
#include <cstring>

namespace harlune::logging {

namespace {

void handle_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!passes(type, context.category)) {
        return;
    }
    const QByteArray line = format_line(type, message);
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace

bool passes(QtMsgType type, const char* category) {
    if (type == QtDebugMsg) {
        return false;
    }
    return category != nullptr && std::strncmp(category, "harlune", 7) == 0;
}

QByteArray format_line(QtMsgType type, const QString& message) {
    QByteArray line;
    switch (type) {
    case QtCriticalMsg:
    case QtFatalMsg:
        line = "ERROR ";
        break;
    case QtWarningMsg:
        line = "WARN ";
        break;
    default:
        line = "INFO ";
        break;
    }
    line += message.toUtf8();
    line += '\n';
    return line;
}

void install() {
    qInstallMessageHandler(handle_message);
}

} // namespace harlune::logging
