#pragma once

#include <QByteArray>
#include <QString>

#include <system_error>

namespace harlune::platform {

// Replaces the file at path with bytes, creating its folder first. The bytes go to a temporary
// file in the same folder, reach the disk, and then take the file's place in one rename, so a
// crash leaves either the old file or the new one, never a truncated mix. Returns the system's
// error, or an empty error_code on success.
//
// Not QSaveFile: it reports only its own error enum and a message, and the settings' failure
// texts are chosen from the system's error code (a full disk reads as a disk failure).
std::error_code write_file_atomically(const QString& path, const QByteArray& bytes);

// A fresh name for the temporary file of one write to `path`: ".NAME.RANDOM.tmp" beside it.
QString temporary_path_for(const QString& path);

// Removes the temporary files that writes to `path` left behind when their process died between
// creating and renaming them. Only for start-up, while nothing else writes that file.
void remove_abandoned_temporaries(const QString& path);

} // namespace harlune::platform
