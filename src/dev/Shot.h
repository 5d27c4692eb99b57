#pragma once

#include "cabinet/model/Bubble.h"
#include "cabinet/model/DoorState.h"
#include "dev/ShotFixtures.h"
#include "files/ShelfFile.h"
#include "locker/Locker.h"
#include "settings/CabinetSize.h"
#include "settings/Finish.h"
#include "settings/Lighting.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class CabinetModel;
class Prefs;

// One picture of the cabinet as the desktop panel shows it: every field the scene differs by,
// each defaulting to the plain closed cabinet on the light wallpaper.
struct Shot {
    QString name{}; // the file name without ".png"
    Finish finish = Finish::sage;
    DoorState doors = DoorState::closed;
    QList<ShelfFile> files{};
    Locker::State locker = Locker::State::locked;
    QList<ShelfFile> lockerFiles{};
    std::optional<QString> hovered{};
    std::optional<QString> selected{};
    std::optional<Bubble> prompt{};
    CabinetSize size = CabinetSize::large;
    // None leaves the ground transparent.
    std::optional<Wallpaper> wallpaper = Wallpapers::light;
    Lighting lighting = Lighting::day;
    std::optional<QDateTime> newSince{};
    // Indices into the five sample binders.
    std::optional<int> hoveredBinder{};
    std::optional<int> dropOnBinder{};
    // False: a cabinet without binders, as a fresh papers folder has.
    bool sampleBinders = true;
    std::function<void(Prefs&)> configure{};
    std::function<void(CabinetModel&)> adjust{};
};
