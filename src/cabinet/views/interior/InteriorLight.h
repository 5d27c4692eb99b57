#pragma once

#include "cabinet/model/DoorState.h"
#include "draw/KeyframeTrack.h"
#include "draw/Timing.h"
#include "settings/Lamp.h"

struct DrawPass;

// How bright the lamp's light stands inside the cabinet: by the doors (shut, ajar, open), each
// light layer coming on at its own pace, and the flicker when the lamp changes.
namespace InteriorLight {

// From the back of the interior to the front: the pools come on last, the lamp bar first.
enum class Layer { shelfPools, warmGlow, ceilingGlow, lampBar };

// 0 closed, 0.55 ajar, 1 open.
double level(DoorState doors);
// How a layer follows the doors.
Timing timing(Layer layer);
// Dips to 20 %, back, to 45 %, back: 0.33 s.
KeyframeTrack flickerTrack();

// The layer's opacity on this pass: the doors' light level times the flicker.
double opacity(const DrawPass& pass, Layer layer, DoorState doors, Lamp lamp);

} // namespace InteriorLight
