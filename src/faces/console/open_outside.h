#pragma once

#include "console/rate_budget.h"

#include <QUrl>

#include <optional>

namespace harlune {

// Whether an address may be handed to the system: web pages over https, without user information
// in the address, and mail; neither longer than the program keeps any address.
bool opens_outside(const QUrl& target);

// The address as the system gets it: a web page over https as it is; a mail address with only
// its recipients, subject and body, so that no page can have a file attached or another header
// set. None for any other address.
std::optional<QUrl> outside_address(const QUrl& target);

class PersonInput;

// A view's way out to the system's browser and mail program: only for a person's click or key
// press on that view, and at most a few times a minute, so that no page can flood the desktop
// with windows. The first address kept from the system is logged, the rest are not.
class WayOut {
public:
    static constexpr std::size_t kPerMinute = 5;

    // `input` watches the view; without it nothing goes out.
    explicit WayOut(PersonInput* input);

    // Hands `target` to the system when the engine took it for a person's action (`by_person`),
    // a person's gesture on the view is there to spend, it may go outside and the view's budget
    // allows; drops it otherwise. Whether it was handed over.
    bool offer(const QUrl& target, bool by_person);

private:
    bool refuse();

    PersonInput* input_;
    RateBudget budget_;
    bool told_ = false;
};

} // namespace harlune
