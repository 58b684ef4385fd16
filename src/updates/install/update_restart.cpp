#include "install/update_restart.h"

#include "check/log_category.h"
#include "install/process_control.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace harlune {

namespace {

constexpr unsigned long kPollMs = 100;

QString program_of(const PortableFolder& install) {
    return install.folder + QLatin1Char('/') + install.program_name;
}

bool start_detached(const PortableFolder& install, const QStringList& arguments, qint64* pid) {
    return QProcess::startDetached(program_of(install), arguments, install.folder, pid);
}

// True once the new version has confirmed; false when it ended or the patience ran out.
bool wait_for_confirmation(const PortableFolder& install, qint64 pid,
                           std::chrono::milliseconds patience) {
    const QDeadlineTimer deadline(patience);
    while (!deadline.hasExpired()) {
        if (!QFile::exists(pending_marker(install))) {
            return true;
        }
        if (!process_alive(pid)) {
            // It may have confirmed just before it ended.
            return !QFile::exists(pending_marker(install));
        }
        QThread::msleep(kPollMs);
    }
    return !QFile::exists(pending_marker(install));
}

void wait_for_end(qint64 pid, std::chrono::milliseconds patience) {
    const QDeadlineTimer deadline(patience);
    while (process_alive(pid) && !deadline.hasExpired()) {
        QThread::msleep(kPollMs);
    }
}

} // namespace

Restarted restart_into_update(qint64 installer_pid, const PortableFolder& install,
                              const QStringList& arguments, std::chrono::milliseconds patience) {
    // A new version started while the old one still runs would hand its launch over to it.
    wait_for_end(installer_pid, patience);
    qint64 pid = 0;
    if (start_detached(install, arguments, &pid) && wait_for_confirmation(install, pid, patience)) {
        return Restarted::AsNewVersion;
    }
    qCWarning(lcUpdates) << "the new version did not start: going back to the previous one";
    if (pid > 0 && process_alive(pid)) {
        end_process(pid);
    }
    if (const auto failure = roll_back_portable_update(install)) {
        qCWarning(lcUpdates).noquote() << *failure;
        return Restarted::Failed;
    }
    return start_detached(install, arguments, nullptr) ? Restarted::RolledBack : Restarted::Failed;
}

} // namespace harlune
