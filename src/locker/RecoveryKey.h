#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

class QClipboard;

// The locker's one secret and the password of its image: 30 symbols of a 32-symbol alphabet in
// six groups of five joined by dashes (35 characters, 150 random bits).
namespace RecoveryKey {

// A to Z without I and O, then 2 to 9: no symbol looks like another.
inline const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");

// A new key from the system's secure random source; throws UserError when that source fails or
// the crypto module that reads it cannot be loaded, so no key is ever made of bytes it did not fill.
QString generate();

// The canonical key of what the user typed (any case, white space and dashes anywhere), or none
// when it is not a possible key. Look-alikes are not corrected.
std::optional<QString> normalized(const QString& typed);

// The runs between dashes, empty runs dropped.
QStringList groups(const QString& key);

// Whether the typed text (cleaned as normalized() does) is the key's last group.
bool matchesLastGroup(const QString& typed, const QString& key);

// Puts the key on the clipboard and the primary selection, marked as a secret for clipboard
// managers, and clears each after the delay, or when the application quits, while it still
// holds the key (something copied since stays).
void copy(const QString& key, QClipboard* clipboard, std::chrono::milliseconds clearAfter = std::chrono::seconds(60));

} // namespace RecoveryKey
