#include "install/portable_folder.h"

#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace harlune {

namespace {

// Enough for every version undone in a program's life; the oldest go first.
constexpr qsizetype kRefusedKept = 32;
constexpr qint64 kRefusedFileMax = 64 * 1024;

QString parent_of(const PortableFolder& install) {
    return QFileInfo(QDir::cleanPath(install.folder)).absolutePath();
}

QString name_of(const PortableFolder& install) {
    return QFileInfo(QDir::cleanPath(install.folder)).fileName();
}

QString beside(const PortableFolder& install, const QString& suffix) {
    return parent_of(install) + QStringLiteral("/.") + name_of(install) + suffix;
}

} // namespace

QString previous_folder(const PortableFolder& install) {
    return QDir::cleanPath(install.folder) + QStringLiteral(".previous");
}

QString pending_marker(const QString& folder) {
    return folder + QStringLiteral("/.update-pending");
}

QString journal_path(const PortableFolder& install) {
    return beside(install, QStringLiteral(".update-journal"));
}

QString lock_path(const PortableFolder& install) {
    return beside(install, QStringLiteral(".update-lock"));
}

QString refused_path(const PortableFolder& install) {
    return beside(install, QStringLiteral(".update-refused"));
}

QString staging_template(const PortableFolder& install) {
    return beside(install, QStringLiteral("-update-XXXXXX"));
}

QStringList staging_folders(const PortableFolder& install) {
    const QDir parent(parent_of(install));
    QStringList found;
    const QStringList names =
        parent.entryList({QLatin1Char('.') + name_of(install) + QStringLiteral("-update-*")},
                         QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& name : names) {
        found << parent.filePath(name);
    }
    return found;
}

QString program_in(const QString& folder, const PortableFolder& install) {
    return folder + QLatin1Char('/') + install.program_name;
}

QStringList refused_versions(const PortableFolder& install) {
    QFile file(refused_path(install));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kRefusedFileMax) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void remember_refused(const PortableFolder& install, const QString& version) {
    QStringList versions = refused_versions(install);
    if (versions.contains(version)) {
        return;
    }
    versions << version;
    versions = versions.mid(std::max<qsizetype>(0, versions.size() - kRefusedKept));
    platform::write_file_atomically(
        refused_path(install), (versions.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

} // namespace harlune
