#include "console/person_input.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace harlune {

namespace {

bool person_event(const QEvent& event) {
    if (!event.spontaneous()) {
        return false;
    }
    switch (event.type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

bool Gesture::spend(Clock::time_point now) {
    if (!last_ || now - *last_ > kLife) {
        return false;
    }
    last_.reset();
    return true;
}

PersonInput::PersonInput(QWidget* view, QObject* parent) : QObject(parent), view_(view) {
    // The engine makes and replaces the widget that gets the view's input on its own: the whole
    // application is watched, and only what reaches the view counts.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installEventFilter(this);
    }
}

bool PersonInput::spend() {
    return gesture_.spend(Gesture::Clock::now());
}

bool PersonInput::eventFilter(QObject* watched, QEvent* event) {
    if (person_event(*event) && view_ && watched->isWidgetType()) {
        const auto* widget = static_cast<const QWidget*>(watched);
        if (widget == view_ || view_->isAncestorOf(widget)) {
            gesture_.note(Gesture::Clock::now());
        }
    }
    return false;
}

} // namespace harlune
