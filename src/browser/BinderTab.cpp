/*
 * Paints a tab by hand from one Look value and measures it from the same value. setLook stores the
 * value and asks for a new layout, a repaint or neither. sizeHint and paintEvent walk the same row
 * of inset, marker, gap, title, gap and count, so a change to spacing or fonts has to reach both.
 */
#include "browser/BinderTab.h"

#include "draw/Symbol.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int gap = 5;
constexpr int insetX = 10;
constexpr int insetY = 5;
constexpr QSizeF binderMarkerSize{5, 12};
constexpr int trayMarker = 11;

// Half the height as radius makes the ends half circles. The click test uses the same outline.
QPainterPath capsule(const QRectF& rect)
{
    QPainterPath path;
    const double radius = rect.height() / 2;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

BinderTab::BinderTab(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    // A tab keeps its natural width; the row scrolls instead.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BinderTab::setLook(const Look& look)
{
    if (look == look_)
        return;
    // Only these change the width: a binder's marker is 5 wide and the tray 11, so gaining or
    // losing a tint counts, while another tint, selection or highlight needs just the repaint.
    const bool resized = look.title != look_.title || look.count != look_.count || look.tint.has_value() != look_.tint.has_value();
    look_ = look;
    if (resized)
        updateGeometry();
    update();
}

QFont BinderTab::titleFont() const
{
    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(QFont::Medium);
    return f;
}

QFont BinderTab::countFont() const
{
    QFont f = font();
    f.setPixelSize(11);
    return f;
}

QSize BinderTab::sizeHint() const
{
    const QFontMetrics title(titleFont());
    const QFontMetrics count(countFont());
    const int marker = look_.tint ? int(binderMarkerSize.width()) : trayMarker;
    // For a binder with a title 40 wide and a count 7 wide: 10 + 5 + 5 + 40 + 5 + 7 + 10 = 82.
    const int width = insetX + marker + gap + title.horizontalAdvance(look_.title) + gap + count.horizontalAdvance(countText()) + insetX;
    const int height = insetY + std::max({title.height(), count.height(), int(binderMarkerSize.height())}) + insetY;
    return {width, height};
}

QSize BinderTab::minimumSizeHint() const
{
    return sizeHint();
}

void BinderTab::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QColor accent = palette().color(QPalette::Highlight);
    // A selected Inbox has no tint and takes the accent; an unselected tab gets a faint wash of
    // the text colour, binder or not.
    QColor fill = look_.selected ? look_.tint.value_or(accent) : palette().color(QPalette::WindowText);
    fill.setAlphaF(look_.selected ? 0.25f : 0.06f);
    painter.fillPath(capsule(bounds), fill);
    if (look_.highlighted) {
        // Stroked inside the capsule.
        painter.setPen(QPen(accent, 2));
        // Half of the 2 wide pen falls outside its path, so one more pixel of inset keeps the ring
        // within the fill.
        painter.drawPath(capsule(bounds.adjusted(1, 1, -1, -1)));
    }

    double x = insetX;
    const double middle = height() / 2.0;
    if (look_.tint) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*look_.tint);
        painter.drawRoundedRect(QRectF(QPointF(x, middle - binderMarkerSize.height() / 2), binderMarkerSize), 1.5, 1.5);
        x += binderMarkerSize.width();
    } else {
        Symbol::paint(painter, Symbol::Name::tray, QRectF(x, middle - trayMarker / 2.0, trayMarker, trayMarker),
                      palette().color(QPalette::WindowText));
        x += trayMarker;
    }
    x += gap;

    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(titleFont());
    const int titleWidth = QFontMetrics(titleFont()).horizontalAdvance(look_.title);
    painter.drawText(QRectF(x, 0, titleWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, look_.title);
    x += titleWidth + gap;

    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.setFont(countFont());
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, countText());
}

void BinderTab::mouseReleaseEvent(QMouseEvent* event)
{
    // Tested on release, so letting go outside the rounded outline, even in a corner of the
    // widget, is no click.
    if (event->button() == Qt::LeftButton && capsule(QRectF(rect())).contains(event->position()))
        Q_EMIT clicked();
}
