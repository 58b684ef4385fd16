#pragma once

#include "install/portable_folder.h"

#include <QString>

#include <optional>
#include <system_error>

namespace harlune {

// The journal of one swap, written before the new folder takes the old one's place and removed
// once the swap is confirmed or undone. Whichever process starts next reads it to finish or undo
// what a killed one left half done; where each folder is, it reads from the folders themselves.
struct UpdateJournal {
    QString to;     // the new version
    QString staged; // where the new folder was unpacked, and where the old one lands in the swap
    // How often the new version has started as the running instance without proving itself:
    // a second start means that the first one died.
    int starts = 0;
    qint64 prover = 0; // the process of the new version that is proving itself, if any
    bool confirmed = false;
};

// None when there is no journal. A journal that cannot be read counts as one whose new version
// has already started once: what it does not say is decided from the folders, on the safe side.
std::optional<UpdateJournal> read_journal(const PortableFolder& install);
std::error_code write_journal(const PortableFolder& install, const UpdateJournal& journal);
bool remove_journal(const PortableFolder& install);

} // namespace harlune
