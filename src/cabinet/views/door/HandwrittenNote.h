#pragma once

#include "draw/Canvas.h"

#include <QString>

// The user's note taped inside the left door: a sheet with the text in the handwriting face and
// a strip of tape over its top edge, 116 x 158. The text is the user's, drawn as plain text.
struct HandwrittenNote {
    static constexpr QSizeF size{116, 158};

    QString text;

    void paint(Canvas& canvas) const;
};
