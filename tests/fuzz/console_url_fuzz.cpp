// A console page's address from any base and path (the input's first line and the rest): an
// accepted path never leads out of the console's base.

#include "console/address.h"
#include "console/console_url.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype split = input.indexOf(QLatin1Char('\n'));
    const QString base = split < 0 ? input : input.left(split);
    const QString path = split < 0 ? QString() : input.mid(split + 1);
    const auto address = harlune::console_url(base, path);
    const QUrl* url = std::get_if<QUrl>(&address);
    if (url == nullptr || path.isEmpty()) {
        return 0;
    }
    const auto read = harlune::read_absolute_address(base);
    const QString base_text = harlune::address_text(std::get<QUrl>(read));
    const QString written = harlune::address_text(*url);
    if (!harlune::console_path_ok(path) || !written.startsWith(base_text) ||
        written.mid(base_text.size()).contains(QLatin1String("..")) ||
        !harlune::same_origin(*url, std::get<QUrl>(read))) {
        std::abort();
    }
    return 0;
}
