#include "tray/tray.h"

#include "core/host_events.h"
#include "core/language_in_force.h"
#include "sidecar/agent_link.h"
#include "tray/tray_menu.h"
#include "tray/tray_state.h"

#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QSystemTrayIcon>

#include <chrono>
#include <thread>

namespace harlune {

namespace {

constexpr int kIconSide = 64;
constexpr std::chrono::seconds kRequestWait{15};

} // namespace

std::optional<QIcon> tray_icon() {
    const QImage image(QStringLiteral(":/tray/harlune.png"));
    if (image.isNull() || image.width() != kIconSide || image.height() != kIconSide) {
        return std::nullopt;
    }
    return QIcon(QPixmap::fromImage(image));
}

Tray::Tray(AppState& state, HostEvents& events, TrayActions actions, const QIcon& icon,
           QObject* parent)
    : QObject(parent), state_(state), events_(events), actions_(std::move(actions)),
      menu_(std::make_unique<QMenu>()), icon_(std::make_unique<QSystemTrayIcon>(icon)) {
    icon_->setToolTip(QStringLiteral("Harlune"));
    build_menu();
    icon_->setContextMenu(menu_.get());
    // The icon has no click action of its own: a left click opens the menu as a right one does.
    connect(icon_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) {
                    menu_->popup(QCursor::pos());
                }
            });
    icon_->show();
}

Tray::~Tray() = default;

void Tray::refresh() {
    build_menu();
    const Lang lang = current_lang(state_);
    const QString text = state_.shared->with([lang](const SharedRecord& record) {
        return tray_text(record.status, record.agent_down, lang);
    });
    const QString tooltip = QStringLiteral("Harlune · ") + text;
    if (icon_->toolTip() != tooltip) {
        icon_->setToolTip(tooltip);
    }
}

void Tray::build_menu() {
    const Lang lang = current_lang(state_);
    std::vector<TrayItem> items = state_.shared->with(
        [lang](const SharedRecord& record) { return tray_menu_items(record, lang); });
    if (items == shown_items_) {
        return;
    }
    menu_->clear();
    for (const TrayItem& item : items) {
        QAction* action = menu_->addAction(item.label);
        action->setEnabled(item.enabled);
        connect(action, &QAction::triggered, this, [this, id = item.id] { on_tray_menu(id); });
    }
    shown_items_ = std::move(items);
}

void Tray::on_tray_menu(const QString& id) {
    if (id == QLatin1String("needs_you")) {
        const bool codes = state_.shared->with(
            [](const SharedRecord& record) { return record.sign_in_codes > 0; });
        open_console(codes ? QStringLiteral("/sign-in-codes") : QStringLiteral("/inbox"));
    } else if (id == QLatin1String("open_app")) {
        actions_.show_main();
    } else if (id == QLatin1String("ask")) {
        open_console(QStringLiteral("/chat?new=1"));
    } else if (id == QLatin1String("open_dashboard")) {
        open_console(QString());
    } else if (id == QLatin1String("pause") || id == QLatin1String("resume")) {
        agent_request(id);
    } else if (id == QLatin1String("snooze")) {
        agent_request(QStringLiteral("snooze_1h"));
    } else if (id == QLatin1String("sign_out")) {
        actions_.show_main();
        emit events_.signOut();
    } else if (id == QLatin1String("quit")) {
        actions_.quit();
    }
}

void Tray::show_message(const QString& title, const QString& body) {
    icon_->showMessage(title, body, QSystemTrayIcon::NoIcon);
}

void Tray::hide() {
    icon_->hide();
}

void Tray::open_console(const QString& path) {
    actions_.show_main();
    emit events_.openConsole(path);
}

void Tray::agent_request(const QString& cmd) {
    // While the agent is starting the choice is dropped without a word.
    std::shared_ptr<Sidecar> link =
        state_.link.with([](const std::shared_ptr<Sidecar>& current) { return current; });
    if (!link) {
        return;
    }
    // The menu never waits for the agent; the reply, error or time-out is dropped, and the
    // agent's next status redraws the menu. The thread keeps the link alive while it waits.
    std::thread([link = std::move(link), cmd] {
        link->request(cmd, nlohmann::json::object(), kRequestWait);
    }).detach();
}

} // namespace harlune
