#pragma once

#include <QFlags>

// Which layers of the interior to draw.
enum class InteriorPart {
    structure = 0x01,
    bottomProps = 0x02,
    locker = 0x04,
    papers = 0x08,
    lightUnder = 0x10,
    lightOver = 0x20,
};
Q_DECLARE_FLAGS(InteriorParts, InteriorPart)
Q_DECLARE_OPERATORS_FOR_FLAGS(InteriorParts)

inline constexpr InteriorParts allInteriorParts{0x3f};
