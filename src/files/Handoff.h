#pragma once

#include "platform/model/ModelClock.h"

#include <QString>

#include <chrono>
#include <optional>

// Short-lived private copies of papers, handed to drags out of the locker so that the receiving
// application gets a plain file while the paper stays in the encrypted image. Each copy lives in
// <runtime folder>/Tavelin-Handoff/<UUID>/<name>, both folders mode 0700, for ten minutes.
namespace Handoff {

inline const QString folderName = QStringLiteral("Tavelin-Handoff");
inline constexpr std::chrono::milliseconds lifetime = std::chrono::seconds(600);

// The hand-out folder's path; none without a usable runtime folder. It need not exist.
std::optional<QString> folder();

// Copies a paper (a file or a whole folder) into a fresh private folder and schedules that
// folder's removal after lifetime. None when the hand-out folder is not ours and private (a
// link, someone else's, open to others) or the copy fails; then nothing of it is left behind.
// Main thread only: the removal waits on clock.
std::optional<QString> copy(const QString& paper, ModelClock& clock = *ModelClock::coarse());

// Removes the hand-out folder with every copy in it. Silent when it is missing; a folder that is
// not ours and private is left alone.
void purge();

} // namespace Handoff
