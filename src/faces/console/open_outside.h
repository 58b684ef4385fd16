#pragma once

#include <QUrl>

namespace harlune {

// Whether an address may be handed to the system: web pages over https and mail.
bool opens_outside(const QUrl& target);

// Hands a web page over https to the default browser, or a mail address to the default mail
// program; anything else is dropped. A failure of the system's opener is not ours to report.
void open_outside(const QUrl& target);

} // namespace harlune
