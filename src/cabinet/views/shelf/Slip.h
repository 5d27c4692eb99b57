#pragma once

#include "draw/Canvas.h"
#include "files/FileKind.h"

#include <QByteArray>
#include <QSizeF>

// A fresh paper peeking from between the closed doors: tilted out of the gap on its side and
// cut off where the gap is.
struct Slip {
    enum class Side { leading, trailing };

    static constexpr QSizeF size{34, 46};

    FileKind kind = FileKind::other;
    Side side = Side::trailing;

    QByteArray cacheKey() const;
    void paint(Canvas& canvas) const;

private:
    void paintPaper(Canvas& canvas) const;
};
