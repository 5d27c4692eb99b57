#pragma once

#include "cabinet/model/Bubble.h"
#include "draw/Canvas.h"
#include "draw/FittedText.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// A speech bubble: its sentence in centred lines over a row of capsule buttons, on a rounded
// card in day or night colours. It keeps within `room`: at most that wide and that high, a file
// name inside the sentence cut in the middle and the lines limited to what the height holds.
struct BubbleView {
    const Bubble& bubble;
    bool night = false;
    QSizeF room;

    struct Button {
        QString id;
        bool primary = false;
        QRectF rect;
        FittedText title;
    };

    // Where everything lies, with the bubble's top-left corner at the origin.
    struct Layout {
        QSizeF size;
        double radius = 18;
        FittedText text;
        QPointF textAt;
        QList<Button> buttons;
    };

    Layout layout() const;
    // Draws the bubble with its top-left corner at the origin.
    void paint(Canvas& canvas) const;
    // The button under a point of the bubble, by its action identifier.
    std::optional<QString> buttonAt(QPointF point) const;

    // The sentence with every name between “ and ” cut in the middle to at most nameWidth.
    static QString withShortNames(const QString& text, const TextStyle& style, double nameWidth);
};
