#include "errors/errors.h"
#include "platform/open_at_login.h"

#include <QDir>

#include <array>
#include <string>
#include <system_error>
#include <utility>
#include <windows.h>

namespace harlune::platform {

namespace {

const wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
// Where the system's startup settings (Task Manager, Settings > Apps > Startup) keep the switch
// of each Run entry; a value whose first byte is odd is switched off.
const wchar_t kApprovedKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
const wchar_t kValueName[] = L"Harlune";

QString system_text(LSTATUS status) {
    return system_error_display(std::error_code(static_cast<int>(status), std::system_category()));
}

// One argument as CommandLineToArgvW reads it back: quoted, with the backslashes before a quote
// (or before the closing quote) doubled.
QString command_line_argument(const QString& argument) {
    QString text = QStringLiteral("\"");
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        const qsizetype doubled = c == QLatin1Char('"') ? backslashes * 2 + 1 : backslashes;
        text += QString(doubled, QLatin1Char('\\'));
        text += c;
        backslashes = 0;
    }
    text += QString(backslashes * 2, QLatin1Char('\\'));
    text += QLatin1Char('"');
    return text;
}

LSTATUS delete_value(const wchar_t* key) {
    const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, key, kValueName);
    return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

class RunKeyOpenAtLogin final : public OpenAtLogin {
public:
    RunKeyOpenAtLogin(QString program_path, QStringList arguments)
        : program_path_(std::move(program_path)), arguments_(std::move(arguments)) {}

    std::optional<QString> turn_on() override {
        QString command = command_line_argument(QDir::toNativeSeparators(program_path_));
        for (const QString& argument : arguments_) {
            command += QLatin1Char(' ') + command_line_argument(argument);
        }
        const std::wstring value = command.toStdWString();

        HKEY key = nullptr;
        LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE,
                                         nullptr, &key, nullptr);
        if (status != ERROR_SUCCESS) {
            return system_text(status);
        }
        status =
            RegSetValueExW(key, kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
        if (status != ERROR_SUCCESS) {
            return system_text(status);
        }
        // Turning on is the person's or the host's choice now, so an older "switched off" mark
        // must not keep the entry from running.
        status = delete_value(kApprovedKey);
        if (status != ERROR_SUCCESS) {
            return system_text(status);
        }
        return std::nullopt;
    }

    std::optional<QString> turn_off() override {
        LSTATUS status = delete_value(kRunKey);
        if (status != ERROR_SUCCESS) {
            return system_text(status);
        }
        status = delete_value(kApprovedKey);
        if (status != ERROR_SUCCESS) {
            return system_text(status);
        }
        return std::nullopt;
    }

    OpenAtLoginState is_on() override {
        LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, kRunKey, kValueName, RRF_RT_ANY, nullptr,
                                      nullptr, nullptr);
        if (status == ERROR_FILE_NOT_FOUND) {
            return false;
        }
        if (status != ERROR_SUCCESS) {
            return system_text(status);
        }
        std::array<BYTE, 64> data{};
        DWORD size = static_cast<DWORD>(data.size());
        status = RegGetValueW(HKEY_CURRENT_USER, kApprovedKey, kValueName, RRF_RT_REG_BINARY,
                              nullptr, data.data(), &size);
        if (status == ERROR_FILE_NOT_FOUND) {
            return true;
        }
        if (status != ERROR_SUCCESS) {
            return system_text(status);
        }
        return size == 0 || (data[0] & 1) == 0;
    }

private:
    QString program_path_;
    QStringList arguments_;
};

} // namespace

std::unique_ptr<OpenAtLogin> open_at_login_for(QString program_path, QStringList arguments) {
    return std::make_unique<RunKeyOpenAtLogin>(std::move(program_path), std::move(arguments));
}

} // namespace harlune::platform
