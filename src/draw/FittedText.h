#pragma once

#include "draw/TextStyle.h"

#include <QPainter>
#include <QSizeF>
#include <QString>
#include <QTextLayout>

#include <memory>

// A text laid out in a box of design points: wrapped at words (or anywhere in a word too long
// for a line), shrunk as little as needed, never below the style's minimum scale, to keep within
// the line limit and the box's height, and cut with an ellipsis when even that is not enough.
// Always plain text: markup in it is drawn as the characters it is.
class FittedText {
public:
    // A box height of 0 or less leaves the height free.
    FittedText(const QString& text, const TextStyle& style, QSizeF box);

    double scale() const { return scale_; }
    int lineCount() const;
    bool isTruncated() const { return truncated_; }
    // The text as laid out, after any cut.
    QString shownText() const;
    // The size the lines take, in design points.
    QSizeF usedSize() const { return used_; }
    const TextStyle& style() const { return style_; }

    // The width of the text set on one line (each line of a text with line breaks), in design
    // points, as the layout measures it.
    static double width(const QString& text, const TextStyle& style);
    // The text cut with an ellipsis at `mode` so that it takes at most `maxWidth` on one line;
    // unchanged when it fits.
    static QString elided(const QString& text, const TextStyle& style, double maxWidth, Qt::TextElideMode mode);

    // Draws the lines in the box whose top-left corner is at topLeft, with the painter's pen.
    void draw(QPainter& painter, QPointF topLeft) const;

private:
    std::unique_ptr<QTextLayout> layOut(const QString& text, double scale) const;
    bool fits(const QTextLayout& layout) const;

    TextStyle style_;
    QSizeF box_;
    double scale_ = 1;
    bool truncated_ = false;
    QSizeF used_;
    std::shared_ptr<QTextLayout> layout_;
};
