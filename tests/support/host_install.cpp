#include "support/host_install.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

HostInstall::HostInstall(const QString& folder) : folder_(folder) {
    ok_ = QDir().mkpath(folder_ + QStringLiteral("/agent")) &&
          QFile::copy(QStringLiteral(HARLUNE_HOST_BINARY), program());
    // On Linux the agent is started through its keeper, which sits beside the program.
    const QString keeper = QStringLiteral(HARLUNE_AGENT_KEEPER);
    if (!keeper.isEmpty()) {
        ok_ = ok_ && QFile::copy(keeper, folder_ + QLatin1Char('/') + QFileInfo(keeper).fileName());
    }
}

QString HostInstall::program() const {
    return folder_ + QStringLiteral("/harlune");
}

bool HostInstall::add_agent(const QString& agent) const {
    return QFile::copy(agent, folder_ + QStringLiteral("/agent/harlune-agent"));
}
