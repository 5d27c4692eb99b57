#pragma once

#include "cabinet/layout/BinderShelf.h"
#include "cabinet/layout/ShelfLayout.h"
#include "cabinet/model/Bubble.h"
#include "cabinet/model/DoorState.h"
#include "cabinet/model/DropTarget.h"
#include "cabinet/model/HoverLabel.h"
#include "files/ShelfFile.h"
#include "locker/Locker.h"
#include "settings/CabinetSize.h"
#include "settings/Finish.h"
#include "settings/Lamp.h"
#include "settings/Lighting.h"
#include "settings/PlantKind.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class CabinetModel;

// Everything the cabinet's drawing shows on one frame, copied at once from the model, its parts,
// the settings and both stores' layouts. The views draw from it and read nothing else, so one
// frame shows one moment however it is painted; hit testing and drops keep to the model.
struct CabinetFrame {
    // The settings the picture shows.
    struct Look {
        Finish finish{};
        CabinetSize size{};
        Lighting lighting{};
        Lamp lamp{};
        QString note;
        // Papers added after it get a slip while the doors are shut.
        QDateTime lastSeen;
        friend bool operator==(const Look&, const Look&) = default;
    };
    struct Doors {
        DoorState state = DoorState::closed;
        int keySwings = 0;
        friend bool operator==(const Doors&, const Doors&) = default;
    };
    struct Pointer {
        std::optional<QString> hovered;
        std::optional<QString> hoveredBinder;
        std::optional<QString> selected;
        bool overNote = false;
        friend bool operator==(const Pointer&, const Pointer&) = default;
    };
    struct Drops {
        std::optional<DropTarget> target;
        QHash<QString, int> binderNods;
        int settles = 0;
        friend bool operator==(const Drops&, const Drops&) = default;
    };
    // The papers folder's Inbox papers, where they and the binders stand, and whether their last
    // change came animated.
    struct Shelves {
        QList<ShelfFile> files;
        ShelfLayout layout;
        BinderShelf binders;
        bool animated = false;
        friend bool operator==(const Shelves&, const Shelves&) = default;
    };
    struct LockerShown {
        Locker::State state = Locker::State::notSetUp;
        ShelfLayout layout;
        bool animated = false;
        friend bool operator==(const LockerShown&, const LockerShown&) = default;
    };
    struct PlantShown {
        PlantKind kind{};
        std::optional<double> swayStart;
        bool visible = false;
        int wobbles = 0;
        friend bool operator==(const PlantShown&, const PlantShown&) = default;
    };

    // The model clock's time the frame was taken at, and whether the user asked for less motion.
    double now = 0;
    bool reduceMotion = false;
    Look look;
    Doors doors;
    Pointer pointer;
    std::optional<HoverLabel> hoverLabel;
    Drops drops;
    std::optional<Bubble> bubble;
    Shelves shelves;
    LockerShown locker;
    PlantShown plant;

    // The model as it stands now.
    static CabinetFrame of(const CabinetModel& model);

    // Two frames equal draw the same picture (with the same animation state).
    friend bool operator==(const CabinetFrame&, const CabinetFrame&) = default;
};
