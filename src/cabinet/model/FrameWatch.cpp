/*
 * Copies a fresh CabinetFrame whenever a followed part of the model signals a change or the clock
 * ticks, compares it with the kept one and emits changed() when they differ. Both ways in end in
 * look(); a signal leaves the passed time out of the comparison, a tick counts it. The kept frame
 * is replaced at each look, so the next comparison starts from the latest copy even when nothing
 * was told.
 */
#include "cabinet/model/FrameWatch.h"

#include "cabinet/layout/CabinetLayout.h"
#include "cabinet/model/CabinetBubbles.h"
#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetDrops.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/model/CabinetPointer.h"
#include "cabinet/model/PlantMotion.h"
#include "locker/Locker.h"
#include "settings/Prefs.h"

// The first frame is taken before a signal is connected, so frame() is valid at once and the first
// change has something to be compared with.
FrameWatch::FrameWatch(const CabinetModel& model, QObject* parent)
    : QObject(parent), model_(model), last_(CabinetFrame::of(model))
{
    // Exactly what CabinetFrame::of reads. The store's papers come through the layout, which
    // has laid them out anew by the time it tells.
    follow(model.prefs(), &Prefs::finishChanged, &Prefs::sizeChanged, &Prefs::lightingChanged, &Prefs::lampChanged,
           &Prefs::plantChanged, &Prefs::noteChanged, &Prefs::lastSeenChanged);
    follow(model.doors(), &CabinetDoors::stateChanged, &CabinetDoors::keySwingCountChanged);
    follow(model.pointer(), &CabinetPointer::overChanged, &CabinetPointer::hoveredChanged,
           &CabinetPointer::hoveredBinderChanged, &CabinetPointer::hoveringLampChanged,
           &CabinetPointer::hoveringNoteChanged, &CabinetPointer::selectedChanged);
    follow(model.drops(), &CabinetDrops::targetChanged, &CabinetDrops::settleCountChanged,
           &CabinetDrops::binderNodsChanged);
    follow(model.bubbles(), &CabinetBubbles::bubbleChanged);
    follow(model.plant(), &PlantMotion::visibleChanged, &PlantMotion::wobbleCountChanged,
           &PlantMotion::swayStartChanged);
    follow(model.layout(), &CabinetLayout::shelvesChanged, &CabinetLayout::bindersChanged,
           &CabinetLayout::lockerChanged);
    follow(model.locker(), &Locker::stateChanged);
}

void FrameWatch::tick()
{
    look(true);
}

bool FrameWatch::isCurrent() const
{
    // With currentFor at 0.025, a frame taken at 10.000 is still current at 10.020 and no longer
    // at 10.030.
    return model_.clock().now() - last_.now <= currentFor;
}

template <typename Part, typename... Signals>
void FrameWatch::follow(const Part& part, Signals... signals)
{
    (connect(&part, signals, this, [this] { look(false); }), ...);
}

// Every frame carries the clock's time; it makes a new picture only while something moves.
void FrameWatch::look(bool timeCounts)
{
    CabinetFrame next = CabinetFrame::of(model_);
    // The old frame takes over the new time first, so a signal that comes 0.5 s later with nothing
    // else changed compares equal.
    if (!timeCounts)
        last_.now = next.now;
    const bool differs = next != last_;
    // Stored before the signal goes out, so a slot that calls frame() from changed() already reads
    // the new frame.
    last_ = std::move(next);
    if (differs)
        Q_EMIT changed();
}
