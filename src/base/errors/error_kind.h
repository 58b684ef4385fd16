#pragma once

#include <QString>

namespace harlune {

// The kind that leads every failure text the page receives. The numbering is part of the
// vocabulary shared with the page and must not be reordered.
enum class ErrorKind {
    Network = 0,
    Timeout = 1,
    Refused = 2,
    Permission = 3,
    Disk = 4,
    Update = 5,
    Starting = 6,
    Install = 7,
    Location = 8,
    NotConnected = 9,
    Unknown = 10,
};

QString kind_word(ErrorKind kind);

} // namespace harlune
