#pragma once

#include <QRectF>
#include <QTransform>

// How far a new card has come in: at progress 0 it is 40 % of its size, 22 points above its
// place and invisible; at 1 it stands in its place. Springs may carry the progress past 1.
struct PopIn {
    double progress = 1;

    // Applied after the card's own placement; `frame` is where the card stands.
    QTransform transform(const QRectF& frame) const;
    double opacity() const;
};
