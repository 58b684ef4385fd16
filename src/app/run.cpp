#include "app/run.h"

#include "app/host.h"
#include "app/launch_args.h"
#include "app/log_category.h"
#include "app/page_scheme.h"
#include "app/single_instance.h"
#include "app/update_setup.h"
#include "core/app_state.h"
#include "core/identity.h"
#include "install/update_restart.h"
#include "install/update_transaction.h"
#include "logging/logging.h"
#include "platform/instance_names.h"
#include "platform/termination.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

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

// How long the new version may take to settle its update before the old one is put back: longer
// than it gives its agent to answer, as a loaded machine may take a while to bring up the web
// engine first.
constexpr std::chrono::minutes kNewVersionPatience{3};

// The old version's last task, from the previous folder: start the new one, or go back.
int finish_update(const FinishUpdate& finish, const QString& program) {
    const Restarted restarted =
        restart_into_update(finish.installer_pid, {finish.folder, QFileInfo(program).fileName()},
                            finish.arguments, kNewVersionPatience);
    return restarted == Restarted::Failed ? 1 : 0;
}

// The new version did not prove itself and the old folder is back: its program takes over once
// this process has ended.
int start_old_again(SingleInstance& instance, const UpdateConfig& updates,
                    const QStringList& arguments) {
    instance.set_quitting();
    const PortableFolder& install = updates.install;
    return QProcess::startDetached(program_in(install.folder, install), arguments.mid(1),
                                   install.folder)
               ? 0
               : 1;
}

int guard_failed() {
    qCCritical(lcHost) << "error while building Harlune: the single-instance guard failed";
    return 1;
}

// Makes this process the running instance, with what an update left settled before any later
// launch is answered: one started by the restart that watches an update must find the journal
// naming this process. The exit status when this process does not go on as the instance.
std::optional<int> become_instance(SingleInstance& instance, const QStringList& arguments,
                                   const std::optional<UpdateConfig>& updates, StartAs& start_as) {
    switch (instance.claim(arguments, QDir::currentPath())) {
    case SingleInstance::Claim::HandedOver:
        return 0;
    case SingleInstance::Claim::Failed:
        return guard_failed();
    case SingleInstance::Claim::Primary:
        break;
    }
    if (updates) {
        start_as = settle_at_start(updates->install, QApplication::applicationPid());
    }
    if (start_as == StartAs::OldAgain) {
        return start_old_again(instance, *updates, arguments);
    }
    if (!instance.listen()) {
        return guard_failed();
    }
    return std::nullopt;
}

} // namespace

int run(int argc, char** argv) {
    logging::install();
    const QStringList arguments = process_arguments(argc, argv);
    if (arguments.size() == 2 && arguments[1] == QLatin1String(kVersionArg)) {
        std::printf("%s %s\n", identity::kProductName, identity::kVersion);
        return 0;
    }
    if (arguments.size() == 2 && arguments[1] == QLatin1String(kUpdateFactsArg)) {
        std::printf("%s\n", update_facts().constData());
        return 0;
    }
    if (const auto finish = finish_update_of(arguments)) {
        return finish_update(*finish, arguments[0]);
    }

    // Held to the very end, past the toolkit's teardown: until then a later launch waits.
    QLockFile instance_lock(platform::instance_lock_path(QLatin1String(identity::kIdentifier)));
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

    SingleInstance instance(QLatin1String(identity::kIdentifier), instance_lock);
    const std::optional<UpdateConfig> updates =
        update_config_for(QApplication::applicationFilePath());
    StartAs start_as = StartAs::Usual;
    if (const auto status = become_instance(instance, arguments, updates, start_as)) {
        return *status;
    }

    AppState state;
    Host host(state, arguments, updates, start_as);
    QObject::connect(&instance, &SingleInstance::secondLaunch, &host,
                     [&host] { host.show_main(); });
    QObject::connect(&host, &Host::quitStarted, &instance, &SingleInstance::set_quitting);
    platform::watch_termination_requests(&host, [&host] { host.quit(); });

    QObject::connect(&app, &QCoreApplication::aboutToQuit, &host, [&host] { host.on_exit(); });
    // Past the event loop nobody would answer a later launch: the quitting mark tells it to wait
    // for this process's end.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &instance, [&instance] {
        instance.set_quitting();
        instance.stop_listening();
    });

    if (const auto error = host.build()) {
        qCCritical(lcHost).noquote() << "error while building Harlune:" << *error;
        return 1;
    }
    return QApplication::exec();
}

} // namespace harlune
