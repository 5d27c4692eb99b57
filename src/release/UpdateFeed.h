#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <variant>

// The update feed: a small JSON document {"payload": <base64>, "signature": <base64>} whose
// payload, once its Ed25519 signature holds, is the JSON of the latest release:
// {"version": "1.4.0", "page": "https://…"} (the page where it is downloaded).
namespace UpdateFeed {

struct Release {
    QString version;
    QUrl page;
    friend bool operator==(const Release&, const Release&) = default;
};
struct Failure {
    QString sentence;
    friend bool operator==(const Failure&, const Failure&) = default;
};
using Result = std::variant<Release, Failure>;

// The most a feed may hold.
inline constexpr qint64 sizeLimit = 64 * 1024;

// Checks the signature against the public key (32 raw bytes) before reading anything signed.
Result read(const QByteArray& document, const QByteArray& publicKey);

// Whether the offered version (dotted numbers) comes after the running one.
bool isNewer(const QString& offered, const QString& running);

} // namespace UpdateFeed
