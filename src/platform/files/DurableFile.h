#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Replaces a file in one step and makes the new contents durable first: a new file is written
// under a temporary name (made exclusively, with the given mode), flushed to disk, renamed over
// the target, and the folder is flushed. A crash leaves the old file or the new one, never a
// short one. A failed write removes its temporary file.
namespace DurableFile {

enum class Step { written, synced, renamed, folderSynced };

// Throws std::system_error. The trace hears each step as it completes (tests follow the order).
void replace(const QString& path, const QString& temporaryPath, const QByteArray& bytes, unsigned mode,
             const std::function<void(Step)>& trace = {});

} // namespace DurableFile
