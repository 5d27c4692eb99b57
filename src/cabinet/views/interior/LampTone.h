#pragma once

#include "settings/Lamp.h"

#include <QByteArray>
#include <QColor>

struct DrawPass;

// The light of a lamp as the interior draws it: its glow and core colours and the strength of
// the pools and the warm glow (1.3 for daylight, 1 for the others). A value between two lamps
// while their colours cross-fade.
struct LampTone {
    QColor glow;
    QColor core;
    double strength = 1;

    static LampTone of(Lamp lamp);
    // The tone on this pass: cross-fading over 0.35 s (ease-in-out) whenever the lamp changes.
    static LampTone followed(const DrawPass& pass, Lamp lamp);

    // The glow at that opacity (clamped to 0...1).
    QColor glowAt(double opacity) const;

    // Names the tone for caches of the layers it colours.
    QByteArray key() const;

    friend bool operator==(const LampTone&, const LampTone&) = default;
};
