#include "errors/errors.h"
#include "platform/atomic_file.h"
#include "platform/open_at_login.h"

#include <QFile>

#include <filesystem>
#include <system_error>
#include <utility>

namespace harlune::platform {

namespace {

// A per-user LaunchAgent that launchd starts once at login.
const QString kLabel = QStringLiteral("com.harlune.desktop");

std::optional<QString> agent_path() {
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty()) {
        return std::nullopt;
    }
    return home + QStringLiteral("/Library/LaunchAgents/") + kLabel + QStringLiteral(".plist");
}

QString unknown_home_text() {
    return QStringLiteral("the home folder is unknown: HOME is not set");
}

class LaunchAgentOpenAtLogin final : public OpenAtLogin {
public:
    LaunchAgentOpenAtLogin(QString program_path, QStringList arguments)
        : program_path_(std::move(program_path)), arguments_(std::move(arguments)) {}

    std::optional<QString> turn_on() override {
        const std::optional<QString> path = agent_path();
        if (!path) {
            return unknown_home_text();
        }
        // The program path is the binary inside the bundle, so launchd starts it directly.
        QString program_arguments =
            QStringLiteral("        <string>%1</string>\n").arg(program_path_.toHtmlEscaped());
        for (const QString& argument : arguments_) {
            program_arguments +=
                QStringLiteral("        <string>%1</string>\n").arg(argument.toHtmlEscaped());
        }
        const QString plist =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                           "<plist version=\"1.0\">\n"
                           "<dict>\n"
                           "    <key>Label</key>\n"
                           "    <string>%1</string>\n"
                           "    <key>ProgramArguments</key>\n"
                           "    <array>\n"
                           "%2"
                           "    </array>\n"
                           "    <key>RunAtLoad</key>\n"
                           "    <true/>\n"
                           "</dict>\n"
                           "</plist>\n")
                .arg(kLabel, program_arguments);
        if (const std::error_code error = write_file_atomically(*path, plist.toUtf8())) {
            return system_error_display(error);
        }
        return std::nullopt;
    }

    std::optional<QString> turn_off() override {
        const std::optional<QString> path = agent_path();
        if (!path) {
            return unknown_home_text();
        }
        // A missing file is no error to remove().
        std::error_code error;
        std::filesystem::remove(QFile::encodeName(*path).toStdString(), error);
        if (error) {
            return system_error_display(error);
        }
        return std::nullopt;
    }

    OpenAtLoginState is_on() override {
        const std::optional<QString> path = agent_path();
        if (!path) {
            return unknown_home_text();
        }
        std::error_code error;
        const bool exists = std::filesystem::exists(QFile::encodeName(*path).toStdString(), error);
        if (error) {
            return system_error_display(error);
        }
        return exists;
    }

private:
    QString program_path_;
    QStringList arguments_;
};

} // namespace

std::unique_ptr<OpenAtLogin> open_at_login_for(QString program_path, QStringList arguments) {
    return std::make_unique<LaunchAgentOpenAtLogin>(std::move(program_path), std::move(arguments));
}

} // namespace harlune::platform
