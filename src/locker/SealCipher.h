#pragma once

#include <QByteArray>

#include <optional>

// The symmetric half of the locker's seal (the crypto module): HKDF-SHA256 and AES-256-GCM in the
// combined form nonce (12 bytes), ciphertext, tag (16 bytes). Without the crypto module each fails
// as when the library fails.
namespace SealCipher {

// Throws std::runtime_error when the derivation fails.
QByteArray hkdfSha256(const QByteArray& secret, const QByteArray& salt, const QByteArray& info, int length);

// Seals with a fresh random nonce; throws std::runtime_error when sealing fails.
QByteArray seal(const QByteArray& key, const QByteArray& plaintext, const QByteArray& associated);

// None when the box is malformed or its tag does not verify.
std::optional<QByteArray> open(const QByteArray& key, const QByteArray& box, const QByteArray& associated);

inline constexpr int nonceSize = 12;
inline constexpr int tagSize = 16;

} // namespace SealCipher
