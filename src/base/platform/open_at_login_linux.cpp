#include "errors/errors.h"
#include "platform/app_folders.h"
#include "platform/atomic_file.h"
#include "platform/open_at_login.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace harlune::platform {

namespace {

// An XDG autostart entry: $XDG_CONFIG_HOME/autostart/<id>.desktop, read by every desktop that
// follows the autostart rules.
const QString kEntryName = QStringLiteral("com.harlune.desktop.desktop");

std::optional<QString> entry_path() {
    // The same base folder rules as the settings: a relative $XDG_CONFIG_HOME is ignored.
    const std::optional<QString> config_home = roaming_app_data_dir();
    if (!config_home) {
        return std::nullopt;
    }
    return *config_home + QStringLiteral("/autostart/") + kEntryName;
}

QString unknown_folder_text() {
    return QStringLiteral("the configuration folder is unknown: neither XDG_CONFIG_HOME nor "
                          "HOME is set");
}

// The Desktop Entry quoting of one Exec argument: quoted whole when it holds a reserved
// character, with ", `, $ and \ escaped inside the quotes; % is doubled so that it is never
// read as a field code.
QString exec_argument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needs_quotes = argument.isEmpty();
    for (const QChar c : argument) {
        needs_quotes = needs_quotes || reserved.contains(c);
    }
    QString text;
    if (needs_quotes) {
        text += QLatin1Char('"');
    }
    for (const QChar c : argument) {
        if (c == QLatin1Char('%')) {
            text += QLatin1Char('%');
        } else if (needs_quotes && (c == QLatin1Char('"') || c == QLatin1Char('`') ||
                                    c == QLatin1Char('$') || c == QLatin1Char('\\'))) {
            text += QLatin1Char('\\');
        }
        text += c;
    }
    if (needs_quotes) {
        text += QLatin1Char('"');
    }
    return text;
}

// The escapes of every string value, applied over the quoting: readers undo them first.
QString escaped_value(const QString& value) {
    QString text;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\')) {
            text += QStringLiteral("\\\\");
        } else if (c == QLatin1Char('\n')) {
            text += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\t')) {
            text += QStringLiteral("\\t");
        } else if (c == QLatin1Char('\r')) {
            text += QStringLiteral("\\r");
        } else {
            text += c;
        }
    }
    return text;
}

// Hidden=true or X-GNOME-Autostart-enabled=false in the [Desktop Entry] group: the desktop's
// own startup settings switch an entry off this way without removing it.
bool disabled_in(const QString& text) {
    bool in_entry_group = false;
    for (const QStringView raw_line : QStringView(text).split(QLatin1Char('\n'))) {
        const QStringView line = raw_line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            in_entry_group = line == u"[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!in_entry_group || equals < 0) {
            continue;
        }
        const QStringView key = line.left(equals).trimmed();
        const QStringView value = line.mid(equals + 1).trimmed();
        if ((key == u"Hidden" && value == u"true") ||
            (key == u"X-GNOME-Autostart-enabled" && value == u"false")) {
            return true;
        }
    }
    return false;
}

std::error_code read_file(const QString& path, QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return {errno, std::system_category()};
    }
    std::error_code error;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            error = {errno, std::system_category()};
        } else if (count > 0) {
            bytes.append(buffer, static_cast<qsizetype>(count));
            continue;
        }
        break;
    }
    ::close(fd);
    return error;
}

class XdgOpenAtLogin final : public OpenAtLogin {
public:
    XdgOpenAtLogin(QString program_path, QStringList arguments)
        : program_path_(std::move(program_path)), arguments_(std::move(arguments)) {}

    std::optional<QString> turn_on() override {
        const std::optional<QString> path = entry_path();
        if (!path) {
            return unknown_folder_text();
        }
        QString exec = exec_argument(program_path_);
        for (const QString& argument : arguments_) {
            exec += QLatin1Char(' ') + exec_argument(argument);
        }
        const QString entry = QStringLiteral("[Desktop Entry]\n"
                                             "Type=Application\n"
                                             "Name=Harlune\n"
                                             "Exec=%1\n"
                                             "X-GNOME-Autostart-enabled=true\n"
                                             "NoDisplay=true\n")
                                  .arg(escaped_value(exec));
        if (const std::error_code error = write_file_atomically(*path, entry.toUtf8())) {
            return system_error_display(error);
        }
        return std::nullopt;
    }

    std::optional<QString> turn_off() override {
        const std::optional<QString> path = entry_path();
        if (!path) {
            return unknown_folder_text();
        }
        // A missing entry is no error to remove(); an autostart "folder" that is a file holds
        // no entry either.
        std::error_code error;
        std::filesystem::remove(QFile::encodeName(*path).toStdString(), error);
        if (error && error != std::errc::not_a_directory) {
            return system_error_display(error);
        }
        return std::nullopt;
    }

    OpenAtLoginState is_on() override {
        const std::optional<QString> path = entry_path();
        if (!path) {
            return unknown_folder_text();
        }
        QByteArray bytes;
        const std::error_code error = read_file(*path, bytes);
        // No entry, or an autostart "folder" that is a file and so holds none.
        if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) {
            return false;
        }
        if (error) {
            return system_error_display(error);
        }
        return !disabled_in(QString::fromUtf8(bytes));
    }

private:
    QString program_path_;
    QStringList arguments_;
};

} // namespace

std::unique_ptr<OpenAtLogin> open_at_login_for(QString program_path, QStringList arguments) {
    return std::make_unique<XdgOpenAtLogin>(std::move(program_path), std::move(arguments));
}

} // namespace harlune::platform
