/*
 * Lays text out in a box: at full size if it fits, else at a reduced scale, else cut with an
 * ellipsis. The constructor does this work, calling layOut for each candidate and fits to judge
 * it, and keeps the final layout with its scale and used size for draw and the queries to read. A
 * box width or height of zero leaves that direction unbounded. Layouts and metrics both measure
 * against Fonts::layoutDevice.
 */
#include "draw/FittedText.h"

#include <QFontMetricsF>
#include <QTextOption>

#include <limits>

namespace {

// Line breaks typed by the user become the line separator the layout breaks at.
QString plainLines(QString text)
{
    // The pair goes first, or its carriage return would stay in the text beside the separator.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QChar::LineSeparator);
    return text;
}

QFont styledFont(const TextStyle& style, double scale)
{
    QFont font = Fonts::font(style.family, style.size * scale, style.weight);
    // Absolute spacing does not follow the font size, so it is scaled too: 2 at scale 0.5 becomes
    // 1.
    if (style.letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing * scale);
    return font;
}

} // namespace

FittedText::FittedText(const QString& text, const TextStyle& style, QSizeF box)
    : style_(style)
    , box_(box)
{
    const QString plain = plainLines(text);
    std::unique_ptr<QTextLayout> layout = layOut(plain, 1);
    if (!fits(*layout) && style_.minimumScale < 1) {
        // The floor keeps the font size above zero when minimumScale is 0.
        const double smallest = std::max(0.01, style_.minimumScale);
        std::unique_ptr<QTextLayout> small = layOut(plain, smallest);
        if (fits(*small)) {
            double lo = smallest;
            double hi = 1;
            // Bisection keeps lo at a scale that fits and hi at one that does not. Twelve halvings
            // narrow 0.5 to 1 down to about 0.0001, and taking lo at the end means the result
            // fits.
            for (int i = 0; i < 12; ++i) {
                const double mid = (lo + hi) / 2;
                if (fits(*layOut(plain, mid)))
                    lo = mid;
                else
                    hi = mid;
            }
            scale_ = lo;
            layout = layOut(plain, lo);
        } else {
            scale_ = smallest;
            layout = std::move(small);
        }
    }
    if (!fits(*layout) && layout->lineCount() > 0) {
        // Keep what fits and end the last kept line with an ellipsis over the rest.
        int keep = layout->lineCount();
        if (style_.lineLimit > 0)
            keep = std::min(keep, style_.lineLimit);
        if (box_.height() > 0) {
            double height = 0;
            int fitting = 0;
            while (fitting < keep && height + layout->lineAt(fitting).height() <= box_.height() + 0.01)
                height += layout->lineAt(fitting++).height();
            keep = std::max(1, fitting);
        }
        // The rest starts at the last kept line and includes the text wrapped below it, so the
        // elided line is filled up to the box width.
        const int start = layout->lineAt(keep - 1).textStart();
        const QString rest = plain.mid(start);
        const qsizetype lineEnd = rest.indexOf(QChar::LineSeparator);
        const QFontMetricsF metrics(styledFont(style_, scale_), &Fonts::layoutDevice());
        const double width = box_.width() > 0 ? box_.width() : std::numeric_limits<double>::max();
        QString last = lineEnd < 0 ? rest : rest.left(lineEnd);
        // Only a text cut on its one line can lose its middle: a cut further down keeps the start.
        const Qt::TextElideMode mode = keep == 1 && lineEnd < 0 ? style_.elision : Qt::ElideRight;
        QString shown = metrics.elidedText(last, mode, width);
        if (shown == last && lineEnd >= 0) {
            // The line itself fits, but lines follow it: mark the cut all the same.
            const QString ellipsis(QChar(0x2026));
            // Characters go until the ellipsis fits too; in a very narrow box only the ellipsis
            // remains.
            while (!last.isEmpty() && metrics.horizontalAdvance(last + ellipsis) > width)
                last.chop(1);
            shown = last + ellipsis;
        }
        layout = layOut(plain.left(start) + shown, scale_);
        truncated_ = true;
    }
    double width = 0;
    double height = 0;
    for (int i = 0; i < layout->lineCount(); ++i) {
        width = std::max(width, layout->lineAt(i).naturalTextWidth());
        height += layout->lineAt(i).height();
    }
    used_ = QSizeF(width, height);
    layout_ = std::move(layout);
}

std::unique_ptr<QTextLayout> FittedText::layOut(const QString& text, double scale) const
{
    auto layout = std::make_unique<QTextLayout>(text, styledFont(style_, scale),
                                                const_cast<QPaintDevice*>(&Fonts::layoutDevice()));
    QTextOption option;
    option.setWrapMode(box_.width() > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // Only horizontal alignment goes to the layout; draw applies the vertical part. Without a box
    // width the text stays left, as centring in the huge line width below would push it far away.
    option.setAlignment(box_.width() > 0 ? style_.alignment & Qt::AlignHorizontal_Mask : Qt::AlignLeft);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    double y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(box_.width() > 0 ? box_.width() : 1e7);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

bool FittedText::fits(const QTextLayout& layout) const
{
    if (style_.lineLimit > 0 && layout.lineCount() > style_.lineLimit)
        return false;
    // The 0.01 tolerance here and for the width absorbs rounding, so text that exactly fills the
    // box still fits.
    if (box_.height() > 0) {
        double height = 0;
        for (int i = 0; i < layout.lineCount(); ++i)
            height += layout.lineAt(i).height();
        if (height > box_.height() + 0.01)
            return false;
    }
    if (box_.width() > 0) {
        for (int i = 0; i < layout.lineCount(); ++i) {
            if (layout.lineAt(i).naturalTextWidth() > box_.width() + 0.01)
                return false;
        }
    }
    return true;
}

double FittedText::width(const QString& text, const TextStyle& style)
{
    // A zero box means no wrapping, so this is the widest line; a line limit in the style still
    // applies.
    const FittedText unbounded(text, style, QSizeF(0, 0));
    return unbounded.usedSize().width();
}

QString FittedText::elided(const QString& text, const TextStyle& style, double maxWidth, Qt::TextElideMode mode)
{
    if (width(text, style) <= maxWidth)
        return text;
    const QFontMetricsF metrics(styledFont(style, 1), &Fonts::layoutDevice());
    // The metrics measure a little differently from the layout: cut until the layout agrees.
    QString shown = metrics.elidedText(text, mode, maxWidth);
    // The budget shrinks a point at a time, 50, 49, 48, and the loop gives up at zero, so a tiny
    // maxWidth can still be exceeded.
    for (double budget = maxWidth; width(shown, style) > maxWidth && budget > 0; budget -= 1)
        shown = metrics.elidedText(text, mode, budget);
    return shown;
}

int FittedText::lineCount() const
{
    // The layout makes one line even for empty text, hence the separate test.
    return layout_->text().isEmpty() ? 0 : layout_->lineCount();
}

QString FittedText::shownText() const
{
    QString text = layout_->text();
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

void FittedText::draw(QPainter& painter, QPointF topLeft) const
{
    double dy = 0;
    if (box_.height() > 0) {
        // With a box of 100 and 60 used, centring moves the text down 20 and bottom alignment 40.
        if (style_.alignment & Qt::AlignVCenter)
            dy = (box_.height() - used_.height()) / 2;
        else if (style_.alignment & Qt::AlignBottom)
            dy = box_.height() - used_.height();
    }
    layout_->draw(&painter, topLeft + QPointF(0, dy));
}
