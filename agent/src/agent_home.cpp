#include "agent_home.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <utility>

namespace harlune::agent {

namespace {

Failure file_failure(const QString& what, const QString& path, const QString& reason) {
    // The page words the kind; permission problems need a different sentence from a full disk.
    const FailureKind kind =
        reason.contains(QLatin1String("ermission")) ? FailureKind::Permission : FailureKind::Disk;
    return {kind, (what + QLatin1Char(' ') + path + QLatin1String(": ") + reason).toStdString()};
}

} // namespace

AgentHome AgentHome::from_environment() {
    const QString chosen = qEnvironmentVariable("HARLUNE_AGENT_HOME");
    if (!chosen.isEmpty()) {
        return AgentHome(chosen);
    }
#ifdef Q_OS_WIN
    const QString profile = qEnvironmentVariable("USERPROFILE");
#else
    const QString profile = qEnvironmentVariable("HOME");
#endif
    if (profile.isEmpty()) {
        return AgentHome(QString());
    }
    return AgentHome(QDir(profile).filePath(QStringLiteral(".harlune-agent")));
}

AgentHome::AgentHome(QString folder) : folder_(std::move(folder)) {}

QString AgentHome::file(const QString& name) const {
    return QDir(folder_).filePath(name);
}

std::optional<QByteArray> AgentHome::read(const QString& name, std::string& problem) const {
    if (!known()) {
        return std::nullopt;
    }
    QFile file(this->file(name));
    if (!file.exists()) {
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        problem = ("could not read " + file.fileName() + ": " + file.errorString()).toStdString();
        return std::nullopt;
    }
    return file.readAll();
}

std::optional<nlohmann::json> AgentHome::read_json(const QString& name,
                                                   std::string& problem) const {
    const auto bytes = read(name, problem);
    if (!bytes) {
        return std::nullopt;
    }
    auto value = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (value.is_discarded()) {
        problem = file(name).toStdString() + " is not JSON";
        return std::nullopt;
    }
    return value;
}

std::optional<Failure> AgentHome::write(const QString& name, const QByteArray& bytes) const {
    if (!known()) {
        return Failure{FailureKind::Install,
                       "the agent has no home folder: neither HARLUNE_AGENT_HOME nor HOME is set"};
    }
    if (!QDir().mkpath(folder_)) {
        return Failure{FailureKind::Disk,
                       "could not create the agent home " + folder_.toStdString()};
    }
    QSaveFile file(this->file(name));
    if (!file.open(QIODevice::WriteOnly)) {
        return file_failure(QStringLiteral("could not save"), file.fileName(), file.errorString());
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        return file_failure(QStringLiteral("could not save"), file.fileName(), file.errorString());
    }
    return std::nullopt;
}

std::optional<Failure> AgentHome::write_json(const QString& name,
                                             const nlohmann::json& value) const {
    const std::string text = value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    bytes.append('\n');
    return write(name, bytes);
}

std::optional<Failure> AgentHome::remove(const QString& name) const {
    if (!known()) {
        return std::nullopt;
    }
    QFile file(this->file(name));
    if (!file.exists() || file.remove()) {
        return std::nullopt;
    }
    return file_failure(QStringLiteral("could not remove"), file.fileName(), file.errorString());
}

} // namespace harlune::agent
