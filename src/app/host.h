#pragma once

#include "app/app_state.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QWebEngineProfile;

namespace harlune {

class MainWindow;

// The running host: the main window and the handlers that join the parts together. It lives on
// the UI thread for the whole life of the process.
class Host : public QObject {
    Q_OBJECT
public:
    Host(AppState& state, QStringList arguments, QObject* parent = nullptr);
    ~Host() override;

    // Creates the main window and runs the set-up step; the error text when it fails.
    std::optional<QString> build();

    // Brings the main window forward: shown, un-minimised, focused.
    void show_main();

    // The tray's quit: keep the geometry, then end the process with status 0.
    void quit();

    MainWindow* main_window() const { return window_.get(); }

private:
    std::optional<QString> setup();
    void on_close_requested();

    AppState& state_;
    const QStringList arguments_;
    const QString settings_file_;
    // The profile must outlive the window whose page uses it.
    std::unique_ptr<QWebEngineProfile> page_profile_;
    std::unique_ptr<MainWindow> window_;
};

} // namespace harlune
