// Runs one operation of an update on a portable folder, as the program would, in a process of its
// own; told a step, it kills itself there with SIGKILL, so that a test sees what that leaves.
//
//   harlune_update_step_runner FOLDER PROGRAM_NAME DIE_AT OPERATION [ARGUMENTS]
//     install PACKAGE STAGING VERSION  takes the update lock and installs the package, then
//                                      removes the staging folder as the updater does
//     start                            settles the folder as the program's next start does, prints
//                                      usual, proving or old-again
//     live                             the new program's whole start: settles; proving, it
//                                      confirms at once; old-again, it starts the old program
//     prove-and-hang                   settles, then never proves itself nor ends
//     confirm                          confirms the update
//     undo                             undoes the update
//     hold-lock                        takes the update lock, prints held, and waits forever
//   DIE_AT is a step's name, or "-" to die nowhere.

#include "install/portable_install.h"
#include "install/update_lock.h"
#include "install/update_transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace {

using harlune::StartAs;
using harlune::UpdateStep;

const std::map<std::string, UpdateStep>& step_names() {
    static const std::map<std::string, UpdateStep> names = {
        {"staged", UpdateStep::Staged},
        {"unpacked", UpdateStep::Unpacked},
        {"checked", UpdateStep::Checked},
        {"journaled", UpdateStep::Journaled},
        {"swapped", UpdateStep::Swapped},
        {"kept", UpdateStep::Kept},
        {"proving", UpdateStep::Proving},
        {"confirmed", UpdateStep::Confirmed},
        {"cleared", UpdateStep::Cleared},
        {"refused", UpdateStep::Refused},
        {"swapped-back", UpdateStep::SwappedBack},
        {"discarded", UpdateStep::Discarded},
    };
    return names;
}

const char* start_name(StartAs as) {
    switch (as) {
    case StartAs::Usual:
        return "usual";
    case StartAs::Proving:
        return "proving";
    case StartAs::OldAgain:
        return "old-again";
    }
    return "";
}

int fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 5) {
        return fail("usage: FOLDER PROGRAM_NAME DIE_AT OPERATION [ARGUMENTS]");
    }
    const harlune::PortableFolder install{args[1], args[2]};
    const std::string die_at = args[3].toStdString();
    const QString operation = args[4];
    if (die_at != "-" && !step_names().contains(die_at)) {
        return fail("no such step");
    }
    const harlune::StepObserver at_step = [&die_at](UpdateStep reached) {
        if (die_at != "-" && step_names().at(die_at) == reached) {
            ::kill(::getpid(), SIGKILL);
        }
    };
    const qint64 pid = QCoreApplication::applicationPid();
    if (operation == QLatin1String("install") && args.size() == 8) {
        harlune::UpdateLock lock(install);
        if (!lock.take(std::chrono::milliseconds(0))) {
            return fail("the update lock is held");
        }
        const auto failure =
            harlune::install_portable(install, args[5], args[6], args[7], {}, at_step);
        if (failure) {
            std::printf("%s\n", qPrintable(failure->text));
            return 1;
        }
        // As the updater does: the old folder is kept elsewhere, nothing here is needed any more.
        QDir(args[6]).removeRecursively();
        std::printf("installed\n");
        return 0;
    }
    if (operation == QLatin1String("start") || operation == QLatin1String("live") ||
        operation == QLatin1String("prove-and-hang")) {
        const StartAs as = harlune::settle_at_start(install, pid, at_step);
        std::printf("%s\n", start_name(as));
        std::fflush(stdout);
        if (operation == QLatin1String("prove-and-hang")) {
            while (true) {
                QThread::sleep(60);
            }
        }
        if (operation == QLatin1String("live") && as == StartAs::Proving) {
            harlune::confirm_update(install, at_step);
        }
        if (operation == QLatin1String("live") && as == StartAs::OldAgain) {
            QProcess::startDetached(harlune::program_in(install.folder, install), {});
        }
        return 0;
    }
    if (operation == QLatin1String("hold-lock")) {
        harlune::UpdateLock lock(install);
        if (!lock.take(std::chrono::milliseconds(0))) {
            return fail("the update lock is held");
        }
        std::printf("held\n");
        std::fflush(stdout);
        while (true) {
            QThread::sleep(60);
        }
    }
    if (operation == QLatin1String("confirm")) {
        return harlune::confirm_update(install, at_step) ? 0 : 1;
    }
    if (operation == QLatin1String("undo")) {
        return harlune::undo_update(install, at_step) ? 1 : 0;
    }
    return fail("no such operation");
}
