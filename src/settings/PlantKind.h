#pragma once

#include "settings/RawEnum.h"

#include <QPointF>

// The plant on top of the cabinet.
enum class PlantKind { moneyPlant, snakePlant, cactus, none };

template <>
struct RawNames<PlantKind> {
    static constexpr std::array<const char*, 4> values{"moneyPlant", "snakePlant", "cactus", "none"};
};

// "Money plant", "Snake plant", "Cactus", "No plant".
inline QString title(PlantKind kind)
{
    static const std::array<QString, 4> titles{QStringLiteral("Money plant"), QStringLiteral("Snake plant"),
                                               QStringLiteral("Cactus"), QStringLiteral("No plant")};
    return titles[static_cast<std::size_t>(kind)];
}

// Degrees of the gentle sway; the leaves swing between 0 and twice this.
inline double swayAmplitude(PlantKind kind)
{
    static constexpr std::array<double, 4> degrees{0.8, 0.56, 0.24, 0};
    return degrees[static_cast<std::size_t>(kind)];
}

// The unit point of the plant's 100 x 100 box that the leaves sway about.
inline QPointF swayPivot(PlantKind kind)
{
    return kind == PlantKind::moneyPlant ? QPointF(0.5, 0.589) : QPointF(0.5, 0.62);
}
