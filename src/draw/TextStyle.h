#pragma once

#include "draw/Fonts.h"

#include <QColor>
#include <QFont>
#include <QString>

// How a text is set: face, size in design points, weight, colour, alignment in its box, and how
// it fits: at most lineLimit lines (0: no limit), shrinking down to minimumScale of its size
// before the last line is cut with an ellipsis, placed where `elision` says (a one-line file name
// keeps both its start and its extension when cut in the middle).
struct TextStyle {
    QString family = Fonts::systemFamily();
    double size = 12;
    QFont::Weight weight = QFont::Normal;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    int lineLimit = 0;
    double minimumScale = 1;
    double letterSpacing = 0;
    Qt::TextElideMode elision = Qt::ElideRight;

    static TextStyle system(double size, QFont::Weight weight, QColor color)
    {
        TextStyle style;
        style.size = size;
        style.weight = weight;
        style.color = color;
        return style;
    }

    static TextStyle handwriting(double size, QColor color)
    {
        TextStyle style;
        style.family = Fonts::handwritingFamily();
        style.size = size;
        style.color = color;
        return style;
    }
};
