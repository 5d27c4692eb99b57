#pragma once

#include "cabinet/layout/ShelfLayout.h"
#include "draw/AnimatedValue.h"
#include "draw/Spring.h"

#include <QList>
#include <QString>

#include <vector>

// The cards of one paper layer as they come and go, kept per layer in the MotionStore: a card
// whose paper is new since the last pass pops in, a card whose paper went away fades out where
// it last stood. The cards present at the first pass are simply there.
class CardTransitions {
public:
    // The pop of a newly filed paper, and the fade of one that left.
    static constexpr Spring spring{0.45, 0.68};

    struct Shown {
        ShelfLayout::Card card;
        // 0: not there, 1: in its place; a spring may overshoot either way.
        double presence = 1;
        bool leaving = false;
    };

    // The layer's cards now. Without `animate` every change happens at once. Answers the paths
    // whose cards are gone for good since the last update.
    QStringList update(const QList<ShelfLayout::Card>& cards, double now, bool animate);
    // Everything to draw at `now`: the cards in layout order, then those still leaving.
    std::vector<Shown> shown(double now) const;
    // From when nothing comes or goes any more.
    double restTime() const;

private:
    struct Entry {
        ShelfLayout::Card card;
        AnimatedValue presence;
        bool leaving = false;
    };

    std::vector<Entry> entries_;
    bool seen_ = false;
};
