#include "app/run.h"

#include "app/host.h"
#include "app/launch_args.h"
#include "app/log_category.h"
#include "app/page_scheme.h"
#include "app/single_instance.h"
#include "core/app_state.h"
#include "core/identity.h"
#include "install/update_restart.h"
#include "logging/logging.h"
#include "platform/termination.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <vector>

namespace harlune {

namespace {

// Taken before the toolkit sees them: it removes the options it understands.
QStringList process_arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

// The web engine reads its switches from the program's arguments. Its own log would otherwise
// go straight to standard error past the host's logger; only fatal records are left to it.
// Switches given at launch come later and so still win, for debugging.
std::vector<char*> web_engine_argv(int argc, char** argv) {
    static char quiet[] = "--log-level=3";
    std::vector<char*> result;
    result.push_back(argv[0]);
    result.push_back(quiet);
    for (int i = 1; i < argc; ++i) {
        result.push_back(argv[i]);
    }
    result.push_back(nullptr);
    return result;
}

// How long the new version may take to start once before the old one is put back: a loaded
// machine may take a while to bring up the web engine.
constexpr std::chrono::minutes kNewVersionPatience{2};

// The old version's last task, from the previous folder: start the new one, or go back.
int finish_update(const FinishUpdate& finish, const QString& program) {
    const Restarted restarted =
        restart_into_update(finish.installer_pid, {finish.folder, QFileInfo(program).fileName()},
                            finish.arguments, kNewVersionPatience);
    return restarted == Restarted::Failed ? 1 : 0;
}

} // namespace

int run(int argc, char** argv) {
    logging::install();
    const QStringList arguments = process_arguments(argc, argv);
    if (arguments.size() == 2 && arguments[1] == QLatin1String(kVersionArg)) {
        std::printf("%s %s\n", identity::kProductName, identity::kVersion);
        return 0;
    }
    if (const auto finish = finish_update_of(arguments)) {
        return finish_update(*finish, arguments[0]);
    }

    register_page_scheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    std::vector<char*> toolkit_argv = web_engine_argv(argc, argv);
    int toolkit_argc = static_cast<int>(toolkit_argv.size()) - 1;
    QApplication app(toolkit_argc, toolkit_argv.data());
    QApplication::setApplicationName(QLatin1String(identity::kProductName));
    QApplication::setApplicationVersion(QLatin1String(identity::kVersion));
    QApplication::setDesktopFileName(QLatin1String(identity::kIdentifier));
    // Closing the window hides it; the host lives on in the tray.
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance instance(QLatin1String(identity::kIdentifier));
    switch (instance.claim(arguments, QDir::currentPath())) {
    case SingleInstance::Claim::HandedOver:
        return 0;
    case SingleInstance::Claim::Failed:
        qCCritical(lcHost) << "error while building Harlune: the single-instance guard failed";
        return 1;
    case SingleInstance::Claim::Primary:
        break;
    }

    AppState state;
    Host host(state, arguments);
    QObject::connect(&instance, &SingleInstance::secondLaunch, &host,
                     [&host] { host.show_main(); });
    QObject::connect(&host, &Host::quitStarted, &instance, &SingleInstance::set_quitting);
    platform::watch_termination_requests(&host, [&host] { host.quit(); });

    QObject::connect(&app, &QCoreApplication::aboutToQuit, &host, [&host] { host.on_exit(); });
    // Past the event loop nobody would answer a later launch; it waits for this process's end.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &instance,
                     &SingleInstance::stop_listening);

    if (const auto error = host.build()) {
        qCCritical(lcHost).noquote() << "error while building Harlune:" << *error;
        return 1;
    }
    return QApplication::exec();
}

} // namespace harlune
