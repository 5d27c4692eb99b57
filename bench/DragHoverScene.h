#pragma once

#include <memory>

// The closed cabinet in its panel's content view, with two pictures to drag over it: a
// 12-megapixel TIFF and a one-pixel one. Kept apart from the benchmark so that the drawing's
// headers stay out of the timing's.
class DragHoverScene {
public:
    // Moves sent in one hover.
    static constexpr int moves = 200;

    DragHoverScene();
    ~DragHoverScene();

    // Whether this Qt writes TIFF at all.
    bool ready() const;

    // One hover: the drag comes in, moves back and forth over the doors and leaves; false when the
    // picture found no place in the cabinet or the hover was not cleared.
    bool hover(bool large);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
