/*
 * Puts a setup's values into a private model and wraps that model in drawing passes on request.
 */
#include "desktop/SampleCabinet.h"

#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetModel.h"
#include "files/ShelfStore.h"
#include "platform/model/ManualModelClock.h"

SampleCabinet::SampleCabinet(const Setup& setup, const Paths::Root& root)
{
    // Set before the model is built on these settings, so it starts with the setup's values.
    prefs_.setFinish(setup.finish);
    prefs_.setLamp(setup.lamp);
    model_ = std::make_unique<CabinetModel>(prefs_, std::make_unique<ShelfStore>(QList<ShelfFile>{}, setup.binders),
                                            std::make_unique<Locker>(setup.lockerState, setup.lockerFiles, root),
                                            std::make_shared<ManualModelClock>());
    // Asks the desktop nothing: a picture is the same on every machine.
    model_->setReduceMotion([] { return false; });
    model_->doors().setState(setup.doors);
}

// Defined here because deleting the model needs the complete CabinetModel, which the header only
// declares.
SampleCabinet::~SampleCabinet() = default;

DrawPass SampleCabinet::pass(bool night) const
{
    return DrawPass{CabinetFrame::of(*model_), motion_, 0, night, false};
}
