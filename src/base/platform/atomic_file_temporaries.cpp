#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace harlune::platform {

namespace {

QString temporary_prefix(const QFileInfo& target) {
    return QStringLiteral(".") + target.fileName() + QStringLiteral(".");
}

const QString kTemporarySuffix = QStringLiteral(".tmp");

} // namespace

QString temporary_path_for(const QString& path) {
    const QFileInfo target(path);
    return target.absolutePath() + QLatin1Char('/') + temporary_prefix(target) +
           QString::number(QRandomGenerator::global()->generate64(), 36) + kTemporarySuffix;
}

void remove_abandoned_temporaries(const QString& path) {
    const QFileInfo target(path);
    const QString prefix = temporary_prefix(target);
    const QDir folder = target.absoluteDir();
    // Hidden files are listed only on request; the folder's other files are never touched.
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (name.startsWith(prefix) && name.endsWith(kTemporarySuffix) &&
            name.size() > prefix.size() + kTemporarySuffix.size()) {
            QFile::remove(folder.filePath(name));
        }
    }
}

} // namespace harlune::platform
