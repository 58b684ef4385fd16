#include "secrets.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QString>

#include <cstdint>
#include <vector>

namespace harlune::console {

namespace {

constexpr int kPasswordIterations = 60000;
constexpr int kPasswordKeyBytes = 32;
constexpr int kSaltBytes = 16;

QByteArray random_bytes(int count) {
    std::vector<quint32> words(static_cast<std::size_t>((count + 3) / 4));
    QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    return QByteArray(reinterpret_cast<const char*>(words.data()), count);
}

QByteArray derive(std::string_view password, const std::string& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256,
        QByteArray(password.data(), static_cast<qsizetype>(password.size())),
        QByteArray::fromBase64(QByteArray::fromStdString(salt)), iterations, kPasswordKeyBytes);
}

} // namespace

std::string random_text(int bytes) {
    return random_bytes(bytes)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
        .toStdString();
}

std::string six_digits() {
    const auto number = QRandomGenerator::system()->bounded(1000000U);
    return QString::number(number).rightJustified(6, QLatin1Char('0')).toStdString();
}

std::string digest(std::string_view secret) {
    return QCryptographicHash::hash(
               QByteArray(secret.data(), static_cast<qsizetype>(secret.size())),
               QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

bool same_text(std::string_view a, std::string_view b) {
    // Every byte of the longer text is looked at whatever the texts hold.
    const std::size_t length = a.size() > b.size() ? a.size() : b.size();
    unsigned difference = a.size() == b.size() ? 0U : 1U;
    for (std::size_t i = 0; i < length; ++i) {
        const auto x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0U;
        const auto y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0U;
        difference |= x ^ y;
    }
    return difference == 0U;
}

PasswordHash hash_password(std::string_view password) {
    PasswordHash hash;
    hash.salt = random_bytes(kSaltBytes).toBase64().toStdString();
    hash.iterations = kPasswordIterations;
    hash.key = derive(password, hash.salt, hash.iterations).toBase64().toStdString();
    return hash;
}

bool password_matches(const PasswordHash& hash, std::string_view password) {
    if (hash.iterations <= 0) {
        return false;
    }
    const std::string key = derive(password, hash.salt, hash.iterations).toBase64().toStdString();
    return same_text(key, hash.key);
}

} // namespace harlune::console
