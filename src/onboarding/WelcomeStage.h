#pragma once

#include "draw/ImageCache.h"
#include "onboarding/WelcomeColors.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class Animator;
class MotionStore;
class WelcomeFlow;
struct StageView;

// The left half of the welcome window: the tour's stage, 404 x 488 points, drawn by StageView from
// the flow. The demo cabinet ignores the pointer; the only thing to touch is the sample paper on
// the put-away page, carried by the pointer within the stage (never a drag of the system, so no
// other application is offered it): let go over the demo cabinet's doors it goes in, anywhere
// else it springs back. Frames come while something moves;
// in screenshot mode everything rests and no timer runs.
class WelcomeStage final : public QWidget {
    Q_OBJECT

public:
    // A press must move this far before the paper is dragged.
    static constexpr double minimumDistance = 10;

    explicit WelcomeStage(WelcomeFlow& flow, QWidget* parent = nullptr);
    ~WelcomeStage() override;

    // Draws in that scheme from now on: the light one until told.
    void setScheme(WelcomeColors::Scheme scheme);
    WelcomeColors::Scheme scheme() const { return scheme_; }

    // The stage drawn with its current motion at `scale` pixels per point.
    QImage frame(double scale) const;
    // The stage of a flow at rest (every motion at its end), for the render tools.
    static QImage render(const WelcomeFlow& flow, WelcomeColors::Scheme scheme, double scale);
    // Frames are asked for: something moves.
    bool isAnimating() const;
    // Where a press starts a drag of the sample paper now; none when there is nothing to drag.
    std::optional<QRectF> paperFrame() const;

    // The drag of the sample paper, in stage points: the pointer's location and how far it moved
    // from where the drag began. A change writes the flow's offset and lights the demo cabinet
    // while the pointer is over its doors; the end lets the flow swallow or spring the paper back.
    void dragChanged(QPointF location, QSizeF translation);
    void dragEnded(QPointF location);
    static QString paperLabel();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    StageView view() const;
    // The sample paper is described while it can be dragged.
    void describe();
    QSizeF translation(QPointF location) const;
    void repaintOnChanges(QObject* part);

    WelcomeFlow& flow_;
    WelcomeColors::Scheme scheme_ = WelcomeColors::Scheme::light;
    std::unique_ptr<Animator> animator_;
    std::unique_ptr<MotionStore> motion_;
    std::unique_ptr<MotionStore> lockerMotion_;
    // Screenshot mode draws from stores that never animate.
    std::unique_ptr<MotionStore> still_;
    std::unique_ptr<MotionStore> stillLocker_;
    // Input in progress: where the paper was pressed, and whether it is being carried.
    std::optional<QPointF> pressedAt_;
    bool dragging_ = false;
    // The stage's drawn images, kept from frame to frame and gone with the window.
    mutable ImageCache cache_;
};
