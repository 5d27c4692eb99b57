#pragma once

#include "cabinet/layout/BinderShelf.h"
#include "draw/Canvas.h"

#include <QByteArray>
#include <QPainterPath>
#include <QSizeF>

#include <array>

// One ring binder standing on the top shelf, in a box of its slot's size: the sheets peeking out
// of its top, the spine in the binder's colour with its sheen, the label card with the name's
// first letters, the finger hole, and a brass edge while it is the drop target.
struct BinderSpine {
    // One tilt per sheet, the first sheet first.
    static constexpr std::array<double, 3> sheetTilts{-4, 3, -1.5};
    // Room around the box for the sheets above it and the shadow beside it.
    static constexpr double margin = 12;

    BinderShelf::Slot slot;
    bool highlighted = false;
    // How far the brass edge has come in: it fades with the binder's lift.
    double edge = 1;

    // Sheets shown for a binder of that many papers: none, one up to 2, two up to 5, three from 6.
    static int sheetCount(qsizetype papers);

    QSizeF size() const { return slot.frame.size(); }
    QPainterPath shape() const;

    void paint(Canvas& canvas) const;
    // Everything but the brass edge: what does not change while the binder lifts and nods.
    void paintStill(Canvas& canvas) const;
    void paintEdge(Canvas& canvas) const;
    // Names everything paintStill draws, for the cache.
    QByteArray cacheKey() const;

private:
    QPainterPath sheet(int index) const;
};
