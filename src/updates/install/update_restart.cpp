#include "install/update_restart.h"

#include "check/log_category.h"
#include "install/process_control.h"
#include "install/update_journal.h"
#include "install/update_transaction.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

namespace harlune {

namespace {

constexpr unsigned long kPollMs = 100;

bool start_detached(const PortableFolder& install, const QStringList& arguments, qint64* pid) {
    return QProcess::startDetached(program_in(install.folder, install), arguments, install.folder,
                                   pid);
}

bool settled(const std::optional<UpdateJournal>& journal) {
    return !journal || journal->confirmed;
}

// Whether a new version still runs that may settle the update: the one started here, or the
// one the journal names as proving itself.
bool new_version_runs(qint64 started, const UpdateJournal& journal) {
    return process_alive(started) || (journal.prover > 0 && process_alive(journal.prover));
}

// True once the update is settled; false when no new version runs any more, or the patience
// ran out, before it was.
bool wait_until_settled(const PortableFolder& install, qint64 started,
                        std::chrono::milliseconds patience) {
    const QDeadlineTimer deadline(patience);
    while (true) {
        const auto journal = read_journal(install);
        if (settled(journal)) {
            return true;
        }
        if (!new_version_runs(started, *journal) || deadline.hasExpired()) {
            return settled(read_journal(install));
        }
        QThread::msleep(kPollMs);
    }
}

void wait_for_end(qint64 pid, std::chrono::milliseconds patience) {
    const QDeadlineTimer deadline(patience);
    while (process_alive(pid) && !deadline.hasExpired()) {
        QThread::msleep(kPollMs);
    }
}

void end_new_version(qint64 started, const PortableFolder& install) {
    const auto journal = read_journal(install);
    if (journal && journal->prover > 0 && process_alive(journal->prover)) {
        end_process(journal->prover);
    }
    if (process_alive(started)) {
        end_process(started);
    }
}

} // namespace

Restarted restart_into_update(qint64 installer_pid, const PortableFolder& install,
                              const QStringList& arguments, std::chrono::milliseconds patience) {
    // A new version started while the old one still runs would hand its launch over to it.
    wait_for_end(installer_pid, patience);
    qint64 pid = 0;
    if (start_detached(install, arguments, &pid) && wait_until_settled(install, pid, patience)) {
        return Restarted::Settled;
    }
    qCWarning(lcUpdates) << "the new version did not prove itself: going back to the previous one";
    end_new_version(pid, install);
    if (const auto failure = undo_update(install)) {
        qCWarning(lcUpdates).noquote() << *failure;
        return Restarted::Failed;
    }
    return start_detached(install, arguments, nullptr) ? Restarted::RolledBack : Restarted::Failed;
}

} // namespace harlune
