#pragma once

#include "draw/Canvas.h"

// Two envelopes leaning against the cookie tin, placed in the interior's own coordinates.
struct Letters {
    void paint(Canvas& canvas) const;
};
