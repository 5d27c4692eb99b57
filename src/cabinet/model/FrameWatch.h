#pragma once

#include "cabinet/model/CabinetFrame.h"

#include <QObject>

class CabinetModel;

// Decides when the cabinet must be drawn again: it takes a new frame whenever something the
// frame is copied from says it changed, and tells only when that frame draws differently from
// the last one taken. A change that draws nothing new (a setting the cabinet does not show, a
// reload that finds the same papers) asks for no picture. Main thread only.
class FrameWatch final : public QObject {
    Q_OBJECT

public:
    // Follows the model's parts, its settings, its layout and its locker from now on.
    explicit FrameWatch(const CabinetModel& model, QObject* parent = nullptr);

    // Something is moving on the clock: a frame later in time is a new picture even when
    // nothing else differs.
    void tick();

    // The last frame taken: the model as it stood at the last change or tick, with that time.
    const CabinetFrame& frame() const { return last_; }
    // Whether the last frame can be drawn as the model now: taken at most currentFor seconds ago,
    // as the frame of a tick is when the picture it asked for is painted. An older frame would
    // start motion at a time long past, already over when the animator is told of it.
    bool isCurrent() const;
    static constexpr double currentFor = 0.025;

Q_SIGNALS:
    // The frame now draws differently from the one before. A step of the model that changes
    // several parts tells once for each part it changes; the picture asked for gathers them.
    void changed();

private:
    void look(bool timeCounts);
    template <typename Part, typename... Signals>
    void follow(const Part& part, Signals... signals);

    const CabinetModel& model_;
    CabinetFrame last_;
};
