// A signature file and a public-key file, on any bytes: read as the updater reads them (the
// Base64 text of the whole file, given as it came and encoded), a signature that reads checked
// against the test key over a fixed payload, and its trusted comment read as a package's name,
// version and target, which then name that package and no other.

#include "check/package_identity.h"
#include "signature/minisign.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The public half of tests/updates/keys/test-key: test keys only.
constexpr char kTestPublicKey[] =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgN0REM0IyMTRCRUM1MjcyNwpSV1FuSjhXK0ZMTFRm"
    "VW93ZzRVeEc5ZVRmODErOHBDa3hXV1dvUy9wU0xFZDNYdlFKZWhNR2ExLwo=";
constexpr char kPayload[] = "A package of the test update host.\n";

void check_identity(const QByteArray& comment) {
    const auto identity = harlune::read_package_identity(comment);
    if (!identity) {
        if (!harlune::package_identity_mismatch(comment, QStringLiteral("0.1.75"),
                                                QStringLiteral("linux-x86_64"))) {
            std::abort(); // a comment that names nothing cannot name this release
        }
        return;
    }
    const QString target = identity->target.value_or(QStringLiteral("linux-x86_64"));
    if (harlune::package_identity_mismatch(comment, identity->version, target)) {
        std::abort();
    }
    if (!harlune::package_identity_mismatch(comment, identity->version + QStringLiteral(".1"),
                                            target)) {
        std::abort();
    }
}

void read_as_files(const QString& text) {
    static const auto key = harlune::read_minisign_key(QLatin1String(kTestPublicKey));
    if (!key) {
        std::abort();
    }
    (void)harlune::read_minisign_key(text);
    const auto signature = harlune::read_minisign_signature(text);
    if (!signature) {
        return;
    }
    QByteArray payload(kPayload);
    QBuffer data(&payload);
    data.open(QIODevice::ReadOnly);
    (void)harlune::verify_minisign(data, *signature, *key);
    check_identity(signature->trusted_comment);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    read_as_files(QString::fromLatin1(bytes));
    read_as_files(QString::fromLatin1(bytes.toBase64()));
    return 0;
}
