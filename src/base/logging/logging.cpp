#include "logging/logging.h"

#include <QtGlobal>

#include <cstdio>
#include <cstring>

namespace harlune::logging {

namespace {

// Control characters, from whatever the agent or the system wrote, would end the record's line
// early or drive the terminal that shows the log: they are written as escapes instead.
void append_escaped(QByteArray& line, const QString& message) {
    static const char kHex[] = "0123456789abcdef";
    const QStringView text(message);
    qsizetype plain = 0; // where the run of characters written as they are began
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        const bool c0 = unit < 0x20 || unit == 0x7f;
        const bool c1 = unit >= 0x80 && unit < 0xa0;
        if (!c0 && !c1) {
            continue;
        }
        line += text.mid(plain, i - plain).toUtf8();
        plain = i + 1;
        if (unit == u'\n') {
            line += "\\n";
        } else if (unit == u'\r') {
            line += "\\r";
        } else if (unit == u'\t') {
            line += "\\t";
        } else {
            line += c0 ? "\\x" : "\\u00";
            line += kHex[unit >> 4];
            line += kHex[unit & 0xf];
        }
    }
    line += text.mid(plain).toUtf8();
}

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
    append_escaped(line, message);
    line += '\n';
    return line;
}

void install() {
    qInstallMessageHandler(handle_message);
}

} // namespace harlune::logging
