#include "platform/atomic_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace harlune::platform {

namespace {

std::error_code last_error() {
    return {errno, std::system_category()};
}

std::error_code write_all(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    auto left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return last_error();
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return {};
}

// Makes the rename itself durable; a folder that cannot be synced is no reason to fail.
void sync_folder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::error_code write_file_atomically(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error) {
        return error;
    }

    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray temporary = QFile::encodeName(temporary_path_for(path));
    int fd = -1;
    do {
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return last_error();
    }

    error = write_all(fd, bytes);
    if (!error && ::fsync(fd) != 0) {
        error = last_error();
    }
    if (::close(fd) != 0 && !error && errno != EINTR) {
        error = last_error();
    }
    if (!error && ::rename(temporary.constData(), target.constData()) != 0) {
        error = last_error();
    }
    if (error) {
        ::unlink(temporary.constData());
        return error;
    }
    sync_folder(QFile::encodeName(folder));
    return {};
}

} // namespace harlune::platform
