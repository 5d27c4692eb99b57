#pragma once

#include "cabinet/model/DoorState.h"
#include "draw/Timing.h"
#include "files/ShelfFile.h"

#include <QDateTime>
#include <QList>

// Which new papers peek from between the closed doors, and how they come and go.
struct SlipsRule {
    // The papers added strictly after `lastSeen` (a paper added at that very moment was seen),
    // newest first, at most two. `files` are in the store's order: oldest first.
    static QList<ShelfFile> newest(const QList<ShelfFile>& files, const QDateTime& lastSeen);
    // The slips show while the doors are closed and there is a new paper.
    static bool shows(DoorState doors, const QList<ShelfFile>& newest);
    // Coming in: a moment after the doors close, then fading in; going: at once and quickly.
    static Timing fade(bool showing);
};
