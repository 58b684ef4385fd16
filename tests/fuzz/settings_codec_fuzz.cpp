// The settings file, on any bytes: read, and what is read writes out and reads back the same.

#include "settings/settings_codec.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto settings = harlune::decode_settings(bytes);
    if (!settings) {
        return 0;
    }
    const QByteArray written = harlune::encode_settings(*settings);
    const auto again = harlune::decode_settings(written);
    if (!again || !(*again == *settings) || harlune::encode_settings(*again) != written) {
        std::abort();
    }
    return 0;
}
