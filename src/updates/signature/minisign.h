#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class QIODevice;

namespace harlune {

// A public key of the minisign format: the algorithm ("Ed"), the key id and the Ed25519 key.
struct MinisignKey {
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 32> key{};
};

// A detached signature of the minisign format.
struct MinisignSignature {
    bool prehashed = false; // "ED": the signature is over the BLAKE2b-512 hash of the file
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 64> signature{};
    QByteArray trusted_comment;
    std::array<std::uint8_t, 64> global_signature{};
};

// The key from the Base64 text of a whole public-key file (its comment line, then its key
// line); none when it is not one.
std::optional<MinisignKey> read_minisign_key(const QString& base64_file);

// The signature from the Base64 text of a whole .minisig file; none when it is not one.
std::optional<MinisignSignature> read_minisign_signature(const QString& base64_file);

enum class Verdict {
    Verified,
    KeyIdMismatch,     // signed by another key
    BadSignature,      // the data is not what was signed
    BadTrustedComment, // the trusted comment is not what was signed
    Unreadable,        // the data could not be read to its end
};

// Checks `data`, read from where it stands to its end, against the signature and the key: the
// key ids match, the signature holds over the data (or its hash), and the global signature
// holds over the signature and the trusted comment.
Verdict verify_minisign(QIODevice& data, const MinisignSignature& signature,
                        const MinisignKey& key);

} // namespace harlune
