/*
 * Builds a lamp's tone from its settings, and hands the cross-fade between lamps to LampFade.
 */
#include "cabinet/views/interior/LampTone.h"

#include "cabinet/views/interior/LampFade.h"

#include <algorithm>

LampTone LampTone::of(Lamp lamp)
{
    return {::glow(lamp), ::core(lamp), lamp == Lamp::daylight ? 1.3 : 1.0};
}

LampTone LampTone::followed(const DrawPass& pass, Lamp lamp)
{
    return LampFade::followed(pass, lamp).shown();
}

QColor LampTone::glowAt(double opacity) const
{
    QColor color = glow;
    color.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

QByteArray LampTone::key() const
{
    // The mask drops the alpha byte. Strength belongs in the key because it changes how bright the
    // cached layers are, even between equal colours.
    return QByteArray::number(glow.rgb() & 0xFFFFFF, 16) + '/' + QByteArray::number(core.rgb() & 0xFFFFFF, 16) + '/'
        + QByteArray::number(strength, 'g', 4);
}
