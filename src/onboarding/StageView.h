#pragma once

#include "draw/Canvas.h"
#include "onboarding/Carry.h"
#include "onboarding/StageLayout.h"
#include "onboarding/WelcomeColors.h"
#include "onboarding/WelcomeFlow.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

class MotionStore;

// What the welcome tour's stage shows, 404 x 488 points, y down: a backdrop with a border, and per
// page the live demo cabinet (its ordinary root view, scaled and moved), the sample paper to drag
// onto it, the mock upload field with the paper carried into it in a loop, or the locker close-up.
// A paint routine over the flow: everything it shows comes from the flow and its demo cabinets;
// what moves keeps its state in the motion stores.
struct StageView {
    static constexpr QSizeF size = StageLayout::stage;
    static constexpr double cornerRadius = 14;
    // The sample paper's place before it is dragged.
    static constexpr QPointF paperHome{344, 0.66 * 488};
    static constexpr QPointF fieldCentre{310, 0.62 * 488};
    // The carried paper lands 12 below the field's centre.
    static constexpr QPointF carryEnd{310, 0.62 * 488 + 12};
    static constexpr QPointF lockerCentre{202, 238};
    static constexpr double lockerZoom = 2.5;

    const WelcomeFlow& flow;
    // The stage's own motion and the demo cabinet's; the locker close-up's apart, since both
    // cabinets draw a locker.
    MotionStore& motion;
    MotionStore& lockerMotion;
    WelcomeColors::Scheme scheme = WelcomeColors::Scheme::light;
    bool reduceMotion = false;
    double now = 0;

    // Where the demo cabinet sits on the page; none on the locker page, which shows no cabinet.
    static std::optional<StageLayout> layout(WelcomeFlow::Step step);
    // The area of the closed doors on the stage: the sample paper let go with the pointer in it
    // goes into the cabinet.
    static QRectF dropRect(const StageLayout& layout);
    // Where the carried paper takes off: the open cabinet's lower shelf.
    static QPointF carryStart(const StageLayout& layout);

    // The sample paper as the flow places it: centre, scale and opacity.
    struct PaperPose {
        QPointF centre;
        double scale = 1;
        double opacity = 1;
    };
    static PaperPose paperTarget(const WelcomeFlow& flow);
    // The pose drawn now, on its way to the target.
    PaperPose paperPose() const;
    // Where a drag of the sample paper may start: the whole drawing as it is shown now; none
    // when it is not shown.
    std::optional<QRectF> paperFrame() const;
    // The carried paper's value now: resting in screenshot mode, looping from its page's start
    // otherwise (also with reduced motion, when it is hidden).
    Carry carry() const;

    void paint(Canvas& canvas) const;

private:
    // When the current visit of the take-out page began; noted on every pass.
    double carrySince() const;
    double presence(const QString& layer, bool shown) const;
    void shown(Canvas& canvas, const QString& layer, bool isShown, const Canvas::Painting& paint) const;
    StageLayout cabinetLayout() const;
    void paintBackdrop(Canvas& canvas) const;
    void paintTavelin(Canvas& canvas) const;
    void paintSamplePaper(Canvas& canvas) const;
    void paintUploadField(Canvas& canvas) const;
    void paintCarriedPaper(Canvas& canvas) const;
    void paintLockerCloseUp(Canvas& canvas) const;
};
