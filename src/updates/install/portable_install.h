#pragma once

#include <QString>

#include <optional>

namespace harlune {

// The program installed as a portable folder (the program, its agent's keeper, agent/) is
// replaced as a whole. The package is a .tar.gz of one folder named "harlune" holding the new
// folder's content.
struct PortableFolder {
    QString folder;       // where the running program sits
    QString program_name; // the program's file name inside it
};

// The folder kept until the new version has started once.
QString previous_folder(const PortableFolder& install);
// Present inside the new folder until it has started once.
QString pending_marker(const PortableFolder& install);

// Unpacks a verified package beside the folder, checks that its program is there and answers
// --version, and trades it for the installed folder in one step; the old folder is kept as the
// previous one. `staging` is an empty folder on the same file system. On failure the installed
// folder is as it was; the text says why.
std::optional<QString> install_portable(const PortableFolder& install, const QString& package,
                                        const QString& staging);

// The new version has started: the previous folder is not needed any more. Whether an install
// was waiting for this.
bool confirm_portable_update(const PortableFolder& install);

// The new version did not start: the previous folder goes back in its place.
std::optional<QString> roll_back_portable_update(const PortableFolder& install);

} // namespace harlune
