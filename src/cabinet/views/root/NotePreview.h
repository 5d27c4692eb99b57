#pragma once

#include "draw/Canvas.h"

#include <QSizeF>
#include <QString>

// The enlarged note shown beside the note on the open door: the note in handwriting over the hint
// "Click to edit" on a paper card 190 wide, tilted a little like the note itself.
struct NotePreview {
    static constexpr double width = 190;

    QString text;

    // The card's size: 190 wide, as high as the note's lines, the hint and the padding.
    QSizeF size() const;
    // Draws the card with its top-left corner at the origin.
    void paint(Canvas& canvas) const;
};
