#pragma once

#include "draw/Canvas.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

// A sample sheet of the welcome tour: a white page with a folded corner and a red "PDF" badge,
// with its name on a pale capsule underneath, or, small, the sheet alone. The colours are the same
// in the light and the dark style.
struct SamplePaper {
    static constexpr double spacing = 5;

    QString name;
    bool small = false;

    // The sheet alone: 46 x 58, or 34 x 44 when small.
    QSizeF sheet() const;
    double badgeFontSize() const { return small ? 6.5 : 8; }
    bool showsName() const { return !small; }
    // The whole drawing, sheet and name label: also the area a drag may start from.
    QSizeF size() const;
    // Where the sheet and the label lie, with the drawing's top-left corner at the origin.
    QRectF sheetFrame() const;
    QRectF labelFrame() const;

    // Draws with the drawing's top-left corner at the origin.
    void paint(Canvas& canvas) const;

private:
    QSizeF labelSize() const;
    void paintSheet(Canvas& canvas, const QRectF& frame) const;
    void paintLabel(Canvas& canvas, const QRectF& frame) const;
};
