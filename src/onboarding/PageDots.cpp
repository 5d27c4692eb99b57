/*
 * Draws the dots from values fixed at construction, so another page needs a new widget.
 */
#include "onboarding/PageDots.h"

#include <QPainter>

#include <cmath>

PageDots::PageDots(int current, int count, QColor ink, QColor other, QWidget* parent)
    : QWidget(parent)
    , current_(current)
    , count_(count)
    , ink_(ink)
    , other_(other)
{
    // No gap follows the last dot: five dots take 5 * 6 + 4 * 7 = 58 points.
    setFixedSize(int(std::ceil(count * diameter + (count - 1) * gap)), int(diameter));
    // `current` counts from 0, the spoken page number from 1.
    setAccessibleName(tr("Page %1 of %2").arg(current + 1).arg(count));
}

void PageDots::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count_; ++i) {
        painter.setBrush(i == current_ ? ink_ : other_);
        painter.drawEllipse(QRectF(i * (diameter + gap), 0, diameter, diameter));
    }
}
