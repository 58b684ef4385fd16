#include "install/portable_install.h"

#include "core/identity.h"
#include "install/folder_exchange.h"
#include "install/update_journal.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <system_error>

namespace harlune {

namespace {

constexpr int kToolMs = 120000;
constexpr int kVersionMs = 30000;
constexpr int kPollMs = 100;
constexpr qsizetype kShownOutput = 300;
const char kPackageFolder[] = "harlune";

QString tail_of(const QByteArray& output) {
    return QString::fromUtf8(output.right(kShownOutput)).trimmed();
}

QString stopped_text() {
    return QStringLiteral("the update was stopped: Harlune is quitting");
}

void step(const StepObserver& at_step, UpdateStep reached) {
    if (at_step) {
        at_step(reached);
    }
}

// Runs a started tool to its end within `limit`; false when it did not end normally in time or
// a stop was asked for, and then it is ended.
bool run_to_end(QProcess& tool, int limit, const std::stop_token& stop) {
    const QDeadlineTimer deadline(limit);
    while (!tool.waitForFinished(kPollMs)) {
        if (tool.state() == QProcess::NotRunning || stop.stop_requested() ||
            deadline.hasExpired()) {
            tool.kill();
            tool.waitForFinished();
            return false;
        }
    }
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

std::optional<InstallFailure> unpack(const QString& package, const QString& into,
                                     const std::stop_token& stop) {
    if (!QDir().mkpath(into)) {
        return InstallFailure{
            QStringLiteral("unpacking the update failed: cannot make %1").arg(into)};
    }
    QProcess tar;
    tar.setProcessChannelMode(QProcess::MergedChannels);
    tar.start(QStringLiteral("tar"), {QStringLiteral("--extract"), QStringLiteral("--gzip"),
                                      QStringLiteral("--no-same-owner"), QStringLiteral("--file"),
                                      package, QStringLiteral("--directory"), into});
    if (!run_to_end(tar, kToolMs, stop)) {
        return InstallFailure{
            stop.stop_requested()
                ? stopped_text()
                : QStringLiteral("unpacking the update failed: %1").arg(tail_of(tar.readAll()))};
    }
    return std::nullopt;
}

// The unpacked program is a real file that runs and says that it is Harlune `version`.
std::optional<InstallFailure> check_unpacked(const QString& program, const QString& version,
                                             const std::stop_token& stop) {
    const QFileInfo info(program);
    if (!info.isFile() || info.isSymLink() || !info.isExecutable()) {
        return InstallFailure{
            QStringLiteral("the update does not hold the program %1").arg(info.fileName()), true};
    }
    QProcess run;
    run.start(program, {QStringLiteral("--version")});
    if (!run_to_end(run, kVersionMs, stop)) {
        if (stop.stop_requested()) {
            return InstallFailure{stopped_text()};
        }
        return InstallFailure{QStringLiteral("the update's program does not run: %1")
                                  .arg(tail_of(run.readAllStandardError())),
                              true};
    }
    const QByteArray said = run.readAllStandardOutput().trimmed();
    const QByteArray product = QByteArray(identity::kProductName) + ' ';
    if (!said.startsWith(product)) {
        return InstallFailure{QStringLiteral("the update's program is not Harlune"), true};
    }
    if (said != product + version.toUtf8()) {
        return InstallFailure{QStringLiteral("the update's program says it is version %1, not %2")
                                  .arg(tail_of(said.mid(product.size())), version),
                              true};
    }
    return std::nullopt;
}

bool write_marker(const QString& folder, const QString& version) {
    QFile marker(pending_marker(folder));
    const QByteArray line = version.toUtf8() + '\n';
    return marker.open(QIODevice::WriteOnly) && marker.write(line) == line.size() && marker.flush();
}

// Without a journal, nothing needs an earlier previous folder: it is what an old update left.
std::optional<InstallFailure> make_room(const PortableFolder& install) {
    if (read_journal(install)) {
        return InstallFailure{QStringLiteral("an earlier update of this folder is not finished")};
    }
    const QString previous = previous_folder(install);
    if (QFileInfo::exists(previous) && !QDir(previous).removeRecursively()) {
        return InstallFailure{
            QStringLiteral("an earlier update's folder %1 could not be removed").arg(previous)};
    }
    return std::nullopt;
}

std::optional<InstallFailure> swap_in(const PortableFolder& install, const QString& fresh,
                                      const QString& version, const StepObserver& at_step) {
    const UpdateJournal journal{version, fresh};
    if (const std::error_code error = write_journal(install, journal)) {
        return InstallFailure{QStringLiteral("the update's journal could not be written: %1")
                                  .arg(QString::fromStdString(error.message()))};
    }
    step(at_step, UpdateStep::Journaled);
    if (const std::error_code error = exchange_folders(install.folder, fresh)) {
        remove_journal(install);
        return InstallFailure{QStringLiteral("the program folders could not be swapped: %1")
                                  .arg(QString::fromStdString(error.message()))};
    }
    step(at_step, UpdateStep::Swapped);
    // The old folder now sits where the new one was unpacked; it is kept beside the new one.
    if (!QDir().rename(fresh, previous_folder(install))) {
        // Swapped back, nothing is left to finish; else the journal says where the old folder is.
        if (!exchange_folders(install.folder, fresh)) {
            remove_journal(install);
        }
        return InstallFailure{QStringLiteral("the previous folder could not be kept at %1")
                                  .arg(previous_folder(install))};
    }
    step(at_step, UpdateStep::Kept);
    return std::nullopt;
}

} // namespace

std::optional<InstallFailure> install_portable(const PortableFolder& install,
                                               const QString& package, const QString& staging,
                                               const QString& version, std::stop_token stop,
                                               const StepObserver& at_step) {
    step(at_step, UpdateStep::Staged);
    if (auto failure = make_room(install)) {
        return failure;
    }
    const QString unpacked = staging + QStringLiteral("/unpacked");
    if (auto failure = unpack(package, unpacked, stop)) {
        return failure;
    }
    step(at_step, UpdateStep::Unpacked);
    const QString fresh = unpacked + QLatin1Char('/') + QLatin1String(kPackageFolder);
    if (auto failure = check_unpacked(program_in(fresh, install), version, stop)) {
        return failure;
    }
    if (!write_marker(fresh, version)) {
        return InstallFailure{QStringLiteral("the update could not be marked as pending")};
    }
    step(at_step, UpdateStep::Checked);
    // The last moment at which a quit leaves the installed folder as it was.
    if (stop.stop_requested()) {
        return InstallFailure{stopped_text()};
    }
    return swap_in(install, fresh, version, at_step);
}

} // namespace harlune
