/*
 * Builds one value snapshot of the cabinet by reading the model, its parts, the settings and the
 * layout in a single pass. Nothing is written back and the function never suspends, so on the
 * model's thread no queued change can slip in between two reads.
 */
#include "cabinet/model/CabinetFrame.h"

#include "cabinet/layout/CabinetLayout.h"
#include "cabinet/model/CabinetBubbles.h"
#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetDrops.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/model/CabinetPointer.h"
#include "cabinet/model/PlantMotion.h"
#include "files/ShelfStore.h"
#include "settings/Prefs.h"

CabinetFrame CabinetFrame::of(const CabinetModel& model)
{
    const Prefs& prefs = model.prefs();
    const CabinetLayout& layout = model.layout();
    const CabinetPointer& pointer = model.pointer();
    const CabinetDrops& drops = model.drops();
    const PlantMotion& plant = model.plant();
    CabinetFrame frame;
    frame.now = model.clock().now();
    frame.reduceMotion = model.reducesMotion();
    // The braced lists here and below fill the nested structs by position, so their order must
    // match the member order in the header; swapping two members of compatible types would still
    // compile.
    frame.look = {prefs.finish(), prefs.size(), prefs.lighting(), prefs.lamp(), prefs.note(), prefs.lastSeen()};
    frame.doors = {model.doors().state(), model.doors().keySwingCount()};
    frame.pointer = {pointer.hovered(), pointer.hoveredBinder(), pointer.selected(), pointer.hoveringNote()};
    frame.hoverLabel = model.hoverLabel();
    frame.drops = {drops.target(), drops.binderNods(), drops.settleCount()};
    // Already resolved: a message if there is one, otherwise the prompt.
    frame.bubble = model.bubbles().bubble();
    frame.shelves = {model.shelf().files(), layout.shelves(), layout.binders(), layout.shelvesAnimated()};
    frame.locker = {model.locker().state(), layout.locker(), layout.lockerAnimated()};
    frame.plant = {prefs.plant(), plant.swayStart(), plant.isVisible(), plant.wobbleCount()};
    return frame;
}
