#pragma once

#include <string>
#include <string_view>

namespace harlune::console {

// `bytes` random bytes from the system's generator, as base64url without padding: letters,
// digits, "_" and "-" only.
std::string random_text(int bytes);
// Six random decimal digits, leading zeros kept.
std::string six_digits();
// The SHA-256 digest of a secret, in hex: what the server keeps instead of the secret.
std::string digest(std::string_view secret);
// Compares two texts in a time that does not depend on where they differ.
bool same_text(std::string_view a, std::string_view b);

// A password kept as a salted PBKDF2-SHA256 digest.
struct PasswordHash {
    std::string salt;
    std::string key;
    int iterations = 0;
};

PasswordHash hash_password(std::string_view password);
bool password_matches(const PasswordHash& hash, std::string_view password);

} // namespace harlune::console
