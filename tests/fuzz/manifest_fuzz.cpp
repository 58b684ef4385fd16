// The update host's manifest, on any bytes: read for this system and for another one. What is
// read is a version that reads the same again and an https address with a host; a refusal is a
// text of bounded length.

#include "check/manifest.h"
#include "check/version.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void read_for(const QByteArray& bytes, const QString& platform) {
    const auto read = harlune::read_manifest(bytes, platform);
    if (const auto* failure = std::get_if<QString>(&read)) {
        // Every value a failure quotes is cut: a hostile manifest cannot lengthen the log line.
        if (failure->isEmpty() || failure->size() > 1000) {
            std::abort();
        }
        return;
    }
    const auto& release = std::get<harlune::Release>(read);
    const auto again = harlune::parse_version(release.version_text);
    if (!again || harlune::compare_versions(*again, release.version) != 0) {
        std::abort();
    }
    if (release.url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
        release.url.host().isEmpty()) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    read_for(bytes, QStringLiteral("linux-x86_64"));
    read_for(bytes, QStringLiteral("windows-x86_64"));
    return 0;
}
