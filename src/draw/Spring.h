#pragma once

// A damped spring described as the drawing describes it: `response` is the period in seconds of
// the undamped spring, `dampingFraction` 1 is critically damped, below 1 it overshoots. Solved
// in closed form, so any moment is evaluated directly.
struct Spring {
    double response = 0.55;
    double dampingFraction = 0.825;
    double delay = 0;

    struct State {
        double displacement;
        double velocity;
    };

    // Displacement from the target and velocity t seconds after starting at displacement x0
    // with velocity v0 (delay not counted).
    State evaluate(double x0, double v0, double t) const;
    // When the motion has come to rest within `tolerance` of the target (delay not counted):
    // from then on neither the displacement nor the velocity / angular frequency exceed it.
    double settlingTime(double x0, double v0, double tolerance) const;
    double angularFrequency() const;
};
