#pragma once

#include "draw/Canvas.h"
#include "draw/TextStyle.h"

#include <QSizeF>
#include <QString>

// The dark one-line label naming what the pointer is over: white text on a capsule, cut in the
// middle when it is wider than its frame. Looks the same by day and night.
struct FileNameLabel {
    QString name;

    static TextStyle style();
    // The label's width for the text: the text's measured width rounded up to a whole point,
    // plus 18, but not more than maxWidth.
    static double width(const QString& text, double maxWidth);
    // The label's own height: one line of its text and the padding above and below.
    static double height();

    // Draws the label filling a frame of that size (the width from width()).
    void paint(Canvas& canvas, QSizeF frame) const;
};
