#pragma once

#include <vector>

// A keyframe animation of one number: each keyframe names the value to reach and how long the
// way there takes; linear keyframes go straight, cubic ones pass smoothly through their
// neighbours (a Catmull-Rom curve at the keyframes' own times), starting and ending at rest.
class KeyframeTrack {
public:
    struct Keyframe {
        enum class Kind { linear, cubic };
        double value;
        double duration;
        Kind kind = Kind::cubic;
    };

    KeyframeTrack() = default;
    explicit KeyframeTrack(std::vector<Keyframe> keyframes);

    static Keyframe cubic(double value, double duration) { return {value, duration, Keyframe::Kind::cubic}; }
    static Keyframe linear(double value, double duration) { return {value, duration, Keyframe::Kind::linear}; }

    const std::vector<Keyframe>& keyframes() const { return keyframes_; }
    double duration() const;
    // The value `elapsed` seconds after starting from `start`; the last keyframe's value after
    // the end (the start value when there are no keyframes).
    double value(double start, double elapsed) const;

private:
    std::vector<Keyframe> keyframes_;
};
