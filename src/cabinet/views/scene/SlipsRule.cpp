/*
 * Picks the unseen papers, then decides from them and the doors whether slips show and how they
 * fade.
 */
#include "cabinet/views/scene/SlipsRule.h"

QList<ShelfFile> SlipsRule::newest(const QList<ShelfFile>& files, const QDateTime& lastSeen)
{
    QList<ShelfFile> result;
    // Walks back from the newest; an older paper is skipped and doesn't end the search.
    for (auto it = files.crbegin(); it != files.crend() && result.size() < 2; ++it) {
        if (it->added > lastSeen)
            result.append(*it);
    }
    return result;
}

bool SlipsRule::shows(DoorState doors, const QList<ShelfFile>& newest)
{
    return doors == DoorState::closed && !newest.isEmpty();
}

Timing SlipsRule::fade(bool showing)
{
    return showing ? Timing::easeOut(0.35, 0.5) : Timing::easeIn(0.1);
}
