#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>

// One round colour choice of the settings form, 30 x 30: a 24-point disc (flat, or a radial light
// from a centre colour to an edge colour), a thin dark border inside its edge, and a 2-point ring
// in the accent colour while it is the current choice. Whether it is current is asked each time
// it paints, so it never holds a choice of its own.
class Swatch final : public QAbstractButton {
    Q_OBJECT

public:
    struct Look {
        QColor centre;
        QColor edge;        // the same as centre for a flat disc
        double borderAlpha; // of the black border
    };

    Swatch(Look look, std::function<bool()> isCurrent, const QString& name, const QString& accessibleName,
           QWidget* parent = nullptr);

    bool isCurrent() const { return isCurrent_(); }
    QSize sizeHint() const override { return {side, side}; }

    static constexpr int side = 30;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
    std::function<bool()> isCurrent_;
};
