#pragma once

#include "cabinet/model/DoorState.h"
#include "cabinet/views/DrawPass.h"
#include "draw/MotionStore.h"
#include "files/Binder.h"
#include "files/ShelfFile.h"
#include "locker/Locker.h"
#include "paths/Paths.h"
#include "settings/Finish.h"
#include "settings/Lamp.h"
#include "settings/Prefs.h"

#include <QList>

#include <memory>

class CabinetModel;

// A cabinet built for a picture: settings in memory, preview stores and a preview locker, so that
// nothing of the user's settings, papers or locker is read or written. Its motion store has no
// animator, so everything is drawn at rest.
class SampleCabinet {
public:
    struct Setup {
        Finish finish = Finish::sage;
        Lamp lamp = Lamp::amber;
        DoorState doors = DoorState::closed;
        QList<Binder> binders;
        Locker::State lockerState = Locker::State::locked;
        QList<ShelfFile> lockerFiles;
    };

    // The locker's papers lie below the mount point of the root.
    explicit SampleCabinet(const Setup& setup, const Paths::Root& root = Paths::previewRoot());
    ~SampleCabinet();
    SampleCabinet(const SampleCabinet&) = delete;
    SampleCabinet& operator=(const SampleCabinet&) = delete;

    CabinetModel& model() const { return *model_; }
    // One drawing pass over the model, in the day look unless `night`.
    DrawPass pass(bool night = false) const;

private:
    Prefs prefs_;
    std::unique_ptr<CabinetModel> model_;
    mutable MotionStore motion_;
};
