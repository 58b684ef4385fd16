#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace harlune::logging {

// Only the host's own records (categories starting with "harlune") at error, warning or
// information level reach the log; the toolkit's and the web engine's chatter does not.
bool passes(QtMsgType type, const char* category);

// One line: the level word, a space, the message.
QByteArray format_line(QtMsgType type, const QString& message);

// Routes every log record through the filter to standard error. Installed before anything else
// so that nothing escapes it.
void install();

} // namespace harlune::logging
