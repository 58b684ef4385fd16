#include "signature/minisign.h"

#include <QIODevice>
#include <QList>

#include <sodium.h>

#include <algorithm>

namespace harlune {

namespace {

constexpr qsizetype kKeyBytes = 2 + 8 + 32;
constexpr qsizetype kSignatureBytes = 2 + 8 + 64;
constexpr qsizetype kChunk = 1 << 20;
constexpr char kUntrusted[] = "untrusted comment:";
constexpr char kTrusted[] = "trusted comment: ";

std::optional<QByteArray> decode_base64(const QByteArray& text) {
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return std::nullopt;
    }
    return *decoded;
}

// The lines of a decoded file: a final line feed is optional, a carriage return before one is
// dropped, as files written on Windows have them.
QList<QByteArray> file_lines(const QByteArray& file) {
    QList<QByteArray> lines = file.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) {
        lines.removeLast();
    }
    for (QByteArray& line : lines) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
    }
    return lines;
}

template <std::size_t N>
void copy_into(std::array<std::uint8_t, N>& into, const QByteArray& from, qsizetype at) {
    std::copy_n(reinterpret_cast<const std::uint8_t*>(from.constData() + at), N, into.begin());
}

bool verify_detached(const std::uint8_t* signature, const std::uint8_t* message, std::size_t length,
                     const MinisignKey& key) {
    return crypto_sign_verify_detached(signature, message, length, key.key.data()) == 0;
}

// The signed message: the file itself ("Ed") or its BLAKE2b-512 hash ("ED").
std::optional<QByteArray> signed_message(QIODevice& data, bool prehashed) {
    if (!prehashed) {
        QByteArray all = data.readAll();
        return data.atEnd() ? std::optional(all) : std::nullopt;
    }
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    while (!data.atEnd()) {
        const QByteArray chunk = data.read(kChunk);
        if (chunk.isEmpty()) {
            return std::nullopt;
        }
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(chunk.constData()),
                                  static_cast<unsigned long long>(chunk.size()));
    }
    QByteArray hash(crypto_generichash_BYTES_MAX, Qt::Uninitialized);
    crypto_generichash_final(&state, reinterpret_cast<unsigned char*>(hash.data()),
                             static_cast<std::size_t>(hash.size()));
    return hash;
}

} // namespace

std::optional<MinisignKey> read_minisign_key(const QString& base64_file) {
    const auto file = decode_base64(base64_file.toLatin1());
    if (!file) {
        return std::nullopt;
    }
    const QList<QByteArray> lines = file_lines(*file);
    if (lines.size() != 2 || !lines[0].startsWith(kUntrusted)) {
        return std::nullopt;
    }
    const auto key_line = decode_base64(lines[1]);
    if (!key_line || key_line->size() != kKeyBytes || !key_line->startsWith("Ed")) {
        return std::nullopt;
    }
    MinisignKey key;
    copy_into(key.key_id, *key_line, 2);
    copy_into(key.key, *key_line, 10);
    return key;
}

std::optional<MinisignSignature> read_minisign_signature(const QString& base64_file) {
    const auto file = decode_base64(base64_file.toLatin1());
    if (!file) {
        return std::nullopt;
    }
    const QList<QByteArray> lines = file_lines(*file);
    if (lines.size() != 4 || !lines[0].startsWith(kUntrusted) || !lines[2].startsWith(kTrusted)) {
        return std::nullopt;
    }
    const auto signature_line = decode_base64(lines[1]);
    const auto global_line = decode_base64(lines[3]);
    if (!signature_line || signature_line->size() != kSignatureBytes || !global_line ||
        global_line->size() != 64) {
        return std::nullopt;
    }
    MinisignSignature signature;
    if (signature_line->startsWith("ED")) {
        signature.prehashed = true;
    } else if (!signature_line->startsWith("Ed")) {
        return std::nullopt;
    }
    copy_into(signature.key_id, *signature_line, 2);
    copy_into(signature.signature, *signature_line, 10);
    signature.trusted_comment = lines[2].mid(qsizetype(sizeof(kTrusted) - 1));
    copy_into(signature.global_signature, *global_line, 0);
    return signature;
}

Verdict verify_minisign(QIODevice& data, const MinisignSignature& signature,
                        const MinisignKey& key) {
    if (sodium_init() < 0) {
        return Verdict::BadSignature;
    }
    if (signature.key_id != key.key_id) {
        return Verdict::KeyIdMismatch;
    }
    const auto message = signed_message(data, signature.prehashed);
    if (!message) {
        return Verdict::Unreadable;
    }
    if (!verify_detached(signature.signature.data(),
                         reinterpret_cast<const std::uint8_t*>(message->constData()),
                         static_cast<std::size_t>(message->size()), key)) {
        return Verdict::BadSignature;
    }
    QByteArray global(reinterpret_cast<const char*>(signature.signature.data()),
                      qsizetype(signature.signature.size()));
    global += signature.trusted_comment;
    if (!verify_detached(signature.global_signature.data(),
                         reinterpret_cast<const std::uint8_t*>(global.constData()),
                         static_cast<std::size_t>(global.size()), key)) {
        return Verdict::BadTrustedComment;
    }
    return Verdict::Verified;
}

} // namespace harlune
