#pragma once

#include "draw/Canvas.h"
#include "draw/TextStyle.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>

namespace DMGBackground {

// The installer window's background, 640 x 400: a light ground, the curved arrow from the
// application toward the folder, and a two-line hint centred under it.
struct Art {
    static constexpr QSizeF size{640, 400};
    // Where the middle of the two-line hint lies.
    static constexpr QPointF hintCentre{320, 322};
    static constexpr double lineGap = 6;
    static constexpr double arrowWidth = 2.5;

    static QColor ground() { return QColor(0xF3, 0xF0, 0xEB); }
    static QColor arrowColor() { return QColor(0xA9, 0x50, 0x2E); }

    static QString firstLine();
    static QString secondLine();
    static TextStyle firstStyle();
    static TextStyle secondStyle();

    void paint(Canvas& canvas) const;

private:
    static void paintArrow(Canvas& canvas);
    static void paintHint(Canvas& canvas);
};

} // namespace DMGBackground
