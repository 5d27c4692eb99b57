#pragma once

#include "cabinet/views/interior/LampTone.h"

struct DrawPass;

// The lamp's light while its colour changes: the tone it comes from, the tone it goes to and how
// far it has come (ease-in-out over 0.35 s). A change during a fade starts from the tone shown.
struct LampFade {
    LampTone from;
    LampTone to;
    double progress = 1;

    static constexpr double duration = 0.35;

    // The fade on this pass, kept in the animation store; at rest on the lamp's own tone.
    static LampFade followed(const DrawPass& pass, Lamp lamp);

    bool isDone() const { return progress >= 1; }
    // The colours between the two tones.
    LampTone shown() const;
};
