#pragma once

#include "files/IncomingItem.h"

#include <QCoroTask>
#include <QDateTime>
#include <QStringList>

#include <memory>
#include <optional>

class ItemProvider;
class Pasteboard;

// What a drop carries, and the names made from dropped content. Stateless.
namespace Incoming {

// MIME types the desktop panel and the menu-bar icon accept for dragging, in order of preference.
QStringList dragTypes();

// Patterns of the MIME types the papers browser accepts from item providers, in order: exact
// names, "type/*" for a whole media type, and "application/octet-stream" for any type at all
// that the MIME database knows (every data conforms to it).
QStringList providerTypes();

// Whether a drag with these formats offers something providerTypes() accepts.
bool acceptsProviders(const QStringList& formats);

// The item a pasteboard gives, or none when nothing usable is on it: files first, then promised
// files, a picture (named after its web address), text when no web link travels with it, and
// else a web link. Main thread; reads whole pictures, keeps nothing.
std::optional<Item> read(const Pasteboard& pasteboard);

// The item a list of providers gives: their files, else copies of their pictures and documents
// (in private scratch folders), else a web link, else text. Runs off the main thread.
QCoro::Task<std::optional<Item>> load(QList<std::shared_ptr<const ItemProvider>> providers);

// A text made safe as a file's base name, at most limit characters (grapheme clusters) and at
// most maxNameBytes bytes of UTF-8; may be empty.
QString clean(const QString& text, int limit);

// "<prefix> yyyy-MM-dd at H.mm.ss" in the local time zone, e.g. "Note 2025-03-05 at 9.07.31".
QString timestampName(const QString& prefix, const QDateTime& at);

// The base name of a note: its first line with visible characters, cleaned to 40 characters,
// else "Note" and the time stamp of now.
QString noteName(const QString& text, const QDateTime& now = QDateTime::currentDateTime());

// The base name of a link paper: its cleaned title, else its host (without a leading "www.") and
// last path component, else "Link".
QString linkName(const QUrl& url, const std::optional<QString>& title);

// A base name for a picture fetched from url when its extension names a picture type.
std::optional<QString> imageName(const QUrl& url);

// Room left in a file name (255 bytes on Linux) for " 99" and an extension after a base name.
constexpr int maxNameBytes = 200;

} // namespace Incoming
