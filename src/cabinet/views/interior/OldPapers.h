#pragma once

#include "draw/Canvas.h"

// A pile of archived paperwork on the top shelf: a box-file lid, a red folder and a stack of
// paper, 120 x 24 as a stack (the paper reaches below that, behind the shelf's edge).
struct OldPapers {
    static constexpr QSizeF size{120, 24};

    void paint(Canvas& canvas) const;
};
