#pragma once

#include <QString>
#include <QStringList>

namespace harlune {

// The program installed as a portable folder (the program, its agent's keeper, agent/) is
// replaced as a whole. The package is a .tar.gz of one folder named "harlune" holding the new
// folder's content.
struct PortableFolder {
    QString folder;       // where the running program sits
    QString program_name; // the program's file name inside it
};

// Everything an update keeps beside the folder F (named NAME) sits in F's parent:
//   F.previous               the old folder, until the new version has proved itself
//   .NAME.update-journal     the journal of a swap not finished yet
//   .NAME.update-lock        held by whoever installs, finishes or undoes an update
//   .NAME.update-refused     the versions that were installed here and had to be undone
//   .NAME-update-XXXXXX      a download and its unpacked folder, until the swap
// and inside a folder put in place by an update, until it is confirmed:
//   .update-pending          the version that folder holds
QString previous_folder(const PortableFolder& install);
QString pending_marker(const QString& folder);
QString journal_path(const PortableFolder& install);
QString lock_path(const PortableFolder& install);
QString refused_path(const PortableFolder& install);
// The template of a new staging folder, for QTemporaryDir.
QString staging_template(const PortableFolder& install);
// The staging folders that are there now.
QStringList staging_folders(const PortableFolder& install);

QString program_in(const QString& folder, const PortableFolder& install);

// Versions installed here that were undone: offered again, they are not installed again.
QStringList refused_versions(const PortableFolder& install);
void remember_refused(const PortableFolder& install, const QString& version);

} // namespace harlune
