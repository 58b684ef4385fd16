#include "install/portable_install.h"

#include "install/folder_exchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <system_error>

namespace harlune {

namespace {

constexpr int kToolMs = 120000;
constexpr int kVersionMs = 30000;
constexpr qsizetype kShownOutput = 300;
const char kPackageFolder[] = "harlune";

QString tail_of(const QByteArray& output) {
    return QString::fromUtf8(output.right(kShownOutput)).trimmed();
}

QString system_text(const std::error_code& error) {
    return QString::fromStdString(error.message());
}

std::optional<QString> unpack(const QString& package, const QString& into) {
    if (!QDir().mkpath(into)) {
        return QStringLiteral("unpacking the update failed: cannot make %1").arg(into);
    }
    QProcess tar;
    tar.setProcessChannelMode(QProcess::MergedChannels);
    tar.start(QStringLiteral("tar"), {QStringLiteral("--extract"), QStringLiteral("--gzip"),
                                      QStringLiteral("--no-same-owner"), QStringLiteral("--file"),
                                      package, QStringLiteral("--directory"), into});
    if (!tar.waitForFinished(kToolMs) || tar.exitStatus() != QProcess::NormalExit ||
        tar.exitCode() != 0) {
        tar.kill();
        tar.waitForFinished();
        return QStringLiteral("unpacking the update failed: %1").arg(tail_of(tar.readAll()));
    }
    return std::nullopt;
}

// The unpacked program is a real file that runs and says which program it is.
std::optional<QString> check_unpacked(const QString& program) {
    const QFileInfo info(program);
    if (!info.isFile() || info.isSymLink() || !info.isExecutable()) {
        return QStringLiteral("the update does not hold the program %1").arg(info.fileName());
    }
    QProcess run;
    run.start(program, {QStringLiteral("--version")});
    if (!run.waitForFinished(kVersionMs) || run.exitStatus() != QProcess::NormalExit ||
        run.exitCode() != 0) {
        run.kill();
        run.waitForFinished();
        return QStringLiteral("the update's program does not run: %1")
            .arg(tail_of(run.readAllStandardError()));
    }
    if (!run.readAllStandardOutput().startsWith("Harlune ")) {
        return QStringLiteral("the update's program is not Harlune");
    }
    return std::nullopt;
}

bool write_marker(const QString& path) {
    QFile marker(path);
    return marker.open(QIODevice::WriteOnly) && marker.write("1\n") == 2 && marker.flush();
}

} // namespace

QString previous_folder(const PortableFolder& install) {
    return QDir::cleanPath(install.folder) + QStringLiteral(".previous");
}

QString pending_marker(const PortableFolder& install) {
    return install.folder + QStringLiteral("/.update-pending");
}

std::optional<QString> install_portable(const PortableFolder& install, const QString& package,
                                        const QString& staging) {
    const QString unpacked = staging + QStringLiteral("/unpacked");
    if (auto failure = unpack(package, unpacked)) {
        return failure;
    }
    const QString fresh = unpacked + QLatin1Char('/') + QLatin1String(kPackageFolder);
    if (auto failure = check_unpacked(fresh + QLatin1Char('/') + install.program_name)) {
        return failure;
    }
    if (!write_marker(fresh + QStringLiteral("/.update-pending"))) {
        return QStringLiteral("the update could not be marked as pending");
    }
    const QString previous = previous_folder(install);
    if (QFileInfo::exists(previous) && !QDir(previous).removeRecursively()) {
        return QStringLiteral("an earlier update's folder %1 could not be removed").arg(previous);
    }
    if (const std::error_code error = exchange_folders(install.folder, fresh)) {
        return QStringLiteral("the program folders could not be swapped: %1")
            .arg(system_text(error));
    }
    // The old folder now sits where the new one was unpacked; it is kept beside the new one.
    if (!QDir().rename(fresh, previous)) {
        exchange_folders(install.folder, fresh);
        return QStringLiteral("the previous folder could not be kept at %1").arg(previous);
    }
    return std::nullopt;
}

bool confirm_portable_update(const PortableFolder& install) {
    if (!QFile::exists(pending_marker(install))) {
        return false;
    }
    QFile::remove(pending_marker(install));
    QDir(previous_folder(install)).removeRecursively();
    return true;
}

std::optional<QString> roll_back_portable_update(const PortableFolder& install) {
    const QString previous = previous_folder(install);
    if (const std::error_code error = exchange_folders(install.folder, previous)) {
        return QStringLiteral("the previous folder could not be put back: %1")
            .arg(system_text(error));
    }
    QDir(previous).removeRecursively();
    return std::nullopt;
}

} // namespace harlune
