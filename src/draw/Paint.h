#pragma once

#include "draw/EllipticalGradient.h"
#include "draw/LinearGradient.h"
#include "draw/RadialGradient.h"

#include <QBrush>
#include <QColor>
#include <QRectF>

#include <variant>

// What fills or strokes a shape: a colour or a gradient laid out in the shape's box.
using Paint = std::variant<QColor, LinearGradient, EllipticalGradient, RadialGradient>;

namespace PaintBrush {

// The colour multiplied channel by channel with tint (opacity is kept): colour multiply applied
// at the source, so a layer drawn with tinted colours looks like the layer multiplied after.
QColor multiplied(const QColor& color, const QColor& tint);

// The brush that paints `paint` over `box`, every colour multiplied with `tint`.
QBrush make(const Paint& paint, const QRectF& box, const QColor& tint);

} // namespace PaintBrush
