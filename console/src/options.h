#pragma once

#include "console.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <variant>

namespace harlune::console {

inline constexpr std::uint16_t kDefaultPort = 47615;

struct Options {
    std::uint16_t port = kDefaultPort;
    // Empty: the state lives in memory only.
    QString state_file;
    Lifetimes lifetimes;
};

// The command line (without the program's name at its head, as QCoreApplication::arguments()
// has it); a failure is one line for standard error.
std::variant<Options, std::string> parse_options(const QStringList& arguments);

} // namespace harlune::console
