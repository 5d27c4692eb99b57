#pragma once

#include <QByteArray>

// Ed25519 signatures of the update feed.
namespace FeedSignature {

// Whether signature (64 bytes) signs message under the public key (32 raw bytes). Anything
// malformed is simply not a valid signature, nor is any when the crypto module cannot be loaded.
bool verify(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature);

} // namespace FeedSignature
