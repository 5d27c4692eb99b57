#pragma once

// A timing curve from 0 to 1 over unit time: linear or a cubic Bézier through (0, 0), two
// control points and (1, 1), like the standard ease curves.
class UnitCurve {
public:
    static UnitCurve linear() { return UnitCurve(0, 0, 1, 1); }
    static UnitCurve easeIn() { return UnitCurve(0.42, 0, 1, 1); }
    static UnitCurve easeOut() { return UnitCurve(0, 0, 0.58, 1); }
    static UnitCurve easeInOut() { return UnitCurve(0.42, 0, 0.58, 1); }
    static UnitCurve bezier(double x1, double y1, double x2, double y2) { return UnitCurve(x1, y1, x2, y2); }

    // Progress at time t (clamped to 0...1).
    double value(double t) const;

    friend bool operator==(const UnitCurve&, const UnitCurve&) = default;

private:
    UnitCurve(double x1, double y1, double x2, double y2)
        : x1_(x1)
        , y1_(y1)
        , x2_(x2)
        , y2_(y2)
    {
    }

    double x1_, y1_, x2_, y2_;
};
