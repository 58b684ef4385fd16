#pragma once

#include "core/app_state.h"
#include "tray/tray_menu.h"

#include <QIcon>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QSystemTrayIcon;

namespace harlune {

class HostEvents;

// What the tray asks of the host's window and life.
struct TrayActions {
    std::function<void()> show_main;
    std::function<void()> quit;
};

// The product's mark, decoded from the image packed in the program; none when it cannot be read.
std::optional<QIcon> tray_icon();

// The tray icon and its menu, on the UI thread. Where the desktop has no tray, Qt keeps the
// icon hidden and the host runs on without it.
class Tray : public QObject {
    Q_OBJECT
public:
    Tray(AppState& state, HostEvents& events, TrayActions actions, const QIcon& icon,
         QObject* parent = nullptr);
    ~Tray() override;

    // Draws the tooltip and the menu again from the state, when they changed.
    void refresh();

    // A menu item was chosen, by its identifier.
    void on_tray_menu(const QString& id);

    // Shows a notice as the tray icon's own message.
    void show_message(const QString& title, const QString& body);

    // Takes the icon off the desktop, for the program's last moments.
    void hide();

private:
    void build_menu();
    void open_console(const QString& path);
    void agent_request(const QString& cmd);

    AppState& state_;
    HostEvents& events_;
    TrayActions actions_;
    std::unique_ptr<QMenu> menu_;
    // What the menu shows: a desktop panel hears of every change, so none is made for nothing.
    std::vector<TrayItem> shown_items_;
    // Declared after the menu so that it goes first: it points at the menu.
    std::unique_ptr<QSystemTrayIcon> icon_;
};

} // namespace harlune
