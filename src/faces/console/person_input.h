#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <optional>

class QWidget;

namespace harlune {

// A person's last click or key press on a view, which lets its page hand one address to the
// system within a few seconds. A page's script can make its moves look like a followed link; it
// cannot make the window system deliver a click.
class Gesture {
public:
    using Clock = std::chrono::steady_clock;

    // How long a click or a key press counts, as long as the engine's own user activation.
    static constexpr Clock::duration kLife = std::chrono::seconds(5);

    void note(Clock::time_point now) { last_ = now; }

    // Spends the gesture noted last, when it is recent and not spent yet; whether there was one.
    bool spend(Clock::time_point now);

private:
    std::optional<Clock::time_point> last_;
};

// Watches a view, and the widgets the web engine puts inside it, for input that the window
// system delivers: mouse buttons released, keys pressed, touches ended. Runs on the UI thread.
class PersonInput : public QObject {
    Q_OBJECT
public:
    PersonInput(QWidget* view, QObject* parent);

    // Spends the view's last gesture; whether a person gave one recently.
    bool spend();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> view_;
    Gesture gesture_;
};

} // namespace harlune
