#pragma once

#include "cabinet/layout/BinderShelf.h"
#include "cabinet/views/DrawPass.h"
#include "draw/Animation.h"
#include "draw/Canvas.h"
#include "draw/KeyframeTrack.h"
#include "draw/Spring.h"

#include <QHash>
#include <QString>

#include <optional>

// The binders standing on the top shelf, one spine per slot, in the interior's space: the hovered
// one lifted 3, the drop target lifted 6 and edged in brass, each nodding when papers are filed
// into it, new ones fading in and removed ones out.
struct BinderRow {
    const DrawPass& pass;
    const BinderShelf& shelf;
    std::optional<QString> hovered; // folder path
    std::optional<QString> target; // folder path of the drop-target binder
    QHash<QString, int> nods; // per folder path, raised at each filing into it

    static constexpr double hoverLift = 3;
    static constexpr double targetLift = 6;

    // The lift of a binder: the target's wins over the hover's, never both.
    double lift(const QString& folder) const;
    // Lifts and the brass edge rise and settle on this.
    static Spring liftSpring() { return {0.25, 0.7}; }
    // Degrees about the spine's foot: -5, 3, -1, 0 in 0.54 s.
    static KeyframeTrack nodTrack();

    // On this pass, read from the animation store: how far a binder is lifted, how far its brass
    // edge has come in (0 to 1) and its nod in degrees.
    double shownLift(const QString& folder) const;
    double edgeOpacity(const QString& folder) const;
    double nodAngle(const QString& folder) const;

    void paint(Canvas& canvas) const;

private:
    Animation liftAnimation() const;

    void paintSlot(Canvas& canvas, const BinderShelf::Slot& slot, double presence) const;
};
