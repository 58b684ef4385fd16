#include "install/update_transaction.h"

#include "check/log_category.h"
#include "install/folder_exchange.h"
#include "install/update_journal.h"
#include "install/update_lock.h"
#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace harlune {

namespace {

using namespace std::chrono_literals;

// Every holder but an install lets go within moments; an install never runs while a swap waits
// to be settled.
constexpr std::chrono::milliseconds kLockWait = 30s;
constexpr std::chrono::milliseconds kQuitLockWait = 2s;

void step(const StepObserver& at_step, UpdateStep reached) {
    if (at_step) {
        at_step(reached);
    }
}

bool exists(const QString& path) {
    return QFileInfo::exists(path);
}

bool marked(const QString& folder) {
    return exists(pending_marker(folder));
}

void remove_folder(const QString& folder) {
    QDir(folder).removeRecursively();
}

// The version a pending mark names; empty for the mark of versions before the journal.
QString marked_version(const QString& folder) {
    QFile marker(pending_marker(folder));
    if (!marker.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QString version = QString::fromUtf8(marker.read(256)).trimmed();
    return version == QLatin1String("1") ? QString() : version;
}

// Where a swap cut short may have left a folder: the previous folder, where the new one was
// unpacked, or the aside of a three-rename exchange.
QStringList places_of_old(const PortableFolder& install, const UpdateJournal& journal) {
    QStringList places{previous_folder(install),
                       QDir::cleanPath(install.folder) + QStringLiteral(".exchange")};
    if (!journal.staged.isEmpty()) {
        places.insert(1, journal.staged);
    }
    return places;
}

// Where no atomic exchange exists, the installed folder may be missing: the old one goes back,
// or else the new one.
void restore_missing_folder(const PortableFolder& install, const UpdateJournal& journal) {
    if (exists(install.folder)) {
        return;
    }
    const QStringList places = places_of_old(install, journal);
    for (const bool want_marked : {false, true}) {
        for (const QString& place : places) {
            if (exists(place) && marked(place) == want_marked &&
                QDir().rename(place, install.folder)) {
                return;
            }
        }
    }
}

// The installed folder holds the old version, whole: whatever else the update left goes.
void discard(const PortableFolder& install) {
    remove_folder(previous_folder(install));
    remove_journal(install);
}

void clear_confirmed(const PortableFolder& install, const StepObserver& at_step) {
    QFile::remove(pending_marker(install.folder));
    remove_folder(previous_folder(install));
    step(at_step, UpdateStep::Cleared);
    remove_journal(install);
}

// The new folder is in place: the old one is kept as the previous one, wherever the swap left
// it. Whether there is an old one.
bool keep_old(const PortableFolder& install, const UpdateJournal& journal) {
    const QString previous = previous_folder(install);
    if (exists(previous) && !marked(previous)) {
        return true;
    }
    for (const QString& place : places_of_old(install, journal)) {
        if (place != previous && exists(place) && !marked(place)) {
            remove_folder(previous);
            return QDir().rename(place, previous);
        }
    }
    return false;
}

// Finishes or undoes what the journal and the folders say is half done. The journal of a swap
// that waits for its new version's proof, or none when nothing waits.
std::optional<UpdateJournal> recover(const PortableFolder& install) {
    auto journal = read_journal(install);
    if (!journal) {
        if (!marked(install.folder)) {
            return std::nullopt;
        }
        // An update installed by a version before the journal: only its mark says so.
        journal = UpdateJournal{marked_version(install.folder), {}};
        if (write_journal(install, *journal)) {
            return std::nullopt;
        }
    }
    restore_missing_folder(install, *journal);
    if (journal->confirmed) {
        clear_confirmed(install, {});
        return std::nullopt;
    }
    if (!marked(install.folder)) {
        // The swap did not happen, or was undone.
        discard(install);
        return std::nullopt;
    }
    if (!keep_old(install, *journal)) {
        // Nothing to go back to: the new version is all there is.
        clear_confirmed(install, {});
        return std::nullopt;
    }
    return journal;
}

std::optional<QString> undo_locked(const PortableFolder& install, const UpdateJournal& journal,
                                   const StepObserver& at_step) {
    if (!journal.to.isEmpty()) {
        remember_refused(install, journal.to);
    }
    step(at_step, UpdateStep::Refused);
    if (const std::error_code error = exchange_folders(install.folder, previous_folder(install))) {
        return QStringLiteral("the previous folder could not be put back: %1")
            .arg(QString::fromStdString(error.message()));
    }
    step(at_step, UpdateStep::SwappedBack);
    remove_folder(previous_folder(install));
    step(at_step, UpdateStep::Discarded);
    remove_journal(install);
    return std::nullopt;
}

} // namespace

StartAs settle_at_start(const PortableFolder& install, qint64 pid, const StepObserver& at_step) {
    UpdateLock lock(install);
    if (!lock.take(kLockWait)) {
        return StartAs::Usual;
    }
    platform::remove_abandoned_temporaries(journal_path(install));
    platform::remove_abandoned_temporaries(refused_path(install));
    auto journal = recover(install);
    for (const QString& staging : staging_folders(install)) {
        remove_folder(staging);
    }
    if (!journal) {
        return StartAs::Usual;
    }
    if (journal->starts == 0) {
        journal->starts = 1;
        journal->prover = pid;
        if (!write_journal(install, *journal)) {
            step(at_step, UpdateStep::Proving);
            return StartAs::Proving;
        }
    }
    // Its one start died before it proved itself, or this start cannot be counted.
    if (const auto failure = undo_locked(install, *journal, at_step)) {
        qCWarning(lcUpdates).noquote() << *failure;
        return StartAs::Proving;
    }
    qCWarning(lcUpdates).noquote()
        << QStringLiteral("version %1 did not prove itself: the previous version is back")
               .arg(journal->to);
    return StartAs::OldAgain;
}

bool confirm_update(const PortableFolder& install, const StepObserver& at_step) {
    UpdateLock lock(install);
    if (!lock.take(kLockWait)) {
        return false;
    }
    auto journal = read_journal(install);
    if (!journal || !marked(install.folder)) {
        return false;
    }
    journal->confirmed = true;
    if (write_journal(install, *journal)) {
        return false;
    }
    step(at_step, UpdateStep::Confirmed);
    clear_confirmed(install, at_step);
    return true;
}

std::optional<QString> undo_update(const PortableFolder& install, const StepObserver& at_step) {
    UpdateLock lock(install);
    if (!lock.take(kLockWait)) {
        return QStringLiteral("the folder is busy with another update");
    }
    const auto journal = recover(install);
    if (!journal) {
        return std::nullopt;
    }
    return undo_locked(install, *journal, at_step);
}

void postpone_proof(const PortableFolder& install, qint64 pid) {
    UpdateLock lock(install);
    if (!lock.take(kQuitLockWait)) {
        return;
    }
    auto journal = read_journal(install);
    if (journal && !journal->confirmed && journal->prover == pid) {
        journal->starts = 0;
        journal->prover = 0;
        write_journal(install, *journal);
    }
}

} // namespace harlune
