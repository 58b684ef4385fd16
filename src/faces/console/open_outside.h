#pragma once

#include "console/opener_budget.h"

#include <QUrl>

#include <optional>

namespace harlune {

// Whether an address may be handed to the system: web pages over https and mail.
bool opens_outside(const QUrl& target);

// The address as the system gets it: a web page over https as it is; a mail address with only
// its recipients, subject and body, so that no page can have a file attached or another header
// set. None for any other address.
std::optional<QUrl> outside_address(const QUrl& target);

// A view's way out to the system's browser and mail program: only for a person's action, and at
// most a few times a minute, so that no page can flood the desktop with windows.
class WayOut {
public:
    // Hands `target` to the system when a person asked for it (`by_person`), it may go outside,
    // and the view's budget allows; drops it otherwise. Whether it was handed over.
    bool offer(const QUrl& target, bool by_person);

private:
    OpenerBudget budget_;
};

} // namespace harlune
