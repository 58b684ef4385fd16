#include "platform/atomic_file.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <windows.h>

namespace harlune::platform {

namespace {

std::error_code last_error() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

} // namespace

std::error_code write_file_atomically(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    std::error_code error;
    std::filesystem::create_directories(folder.toStdWString(), error);
    if (error) {
        return error;
    }

    const std::wstring target = QDir::toNativeSeparators(info.absoluteFilePath()).toStdWString();
    const std::wstring temporary =
        QDir::toNativeSeparators(temporary_path_for(path)).toStdWString();
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return last_error();
    }
    DWORD written = 0;
    if (!WriteFile(file, bytes.constData(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != static_cast<DWORD>(bytes.size()) || !FlushFileBuffers(file)) {
        error = last_error();
    }
    CloseHandle(file);
    if (!error && !MoveFileExW(temporary.c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = last_error();
    }
    if (error) {
        DeleteFileW(temporary.c_str());
    }
    return error;
}

} // namespace harlune::platform
