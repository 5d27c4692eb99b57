#include "cabinet/views/interior/LampTone.h"

#include "cabinet/views/DrawPass.h"

#include <array>

LampTone LampTone::of(Lamp lamp)
{
    return {::glow(lamp), ::core(lamp), lamp == Lamp::daylight ? 1.3 : 1.0};
}

LampTone LampTone::followed(const DrawPass& pass, Lamp lamp)
{
    const LampTone target = of(lamp);
    const Animation fade = pass.reduceMotion ? Timing::linear(0) : Timing::easeInOut(0.35);
    const auto channel = [&](const char* name, double value) {
        return pass.motion.follow(QStringLiteral("interior:lamp:") + QLatin1String(name), value, fade, pass.now);
    };
    const auto color = [&](const char* name, const QColor& c) {
        const std::array<QByteArray, 3> names{QByteArray(name) + ".r", QByteArray(name) + ".g", QByteArray(name) + ".b"};
        return QColor::fromRgbF(float(channel(names[0], c.redF())), float(channel(names[1], c.greenF())),
                                float(channel(names[2], c.blueF())));
    };
    LampTone tone{color("glow", target.glow), color("core", target.core), channel("strength", target.strength)};
    // At rest the tone is exactly the lamp's, so its layers find their cached images.
    if (std::abs(tone.strength - target.strength) < 1e-9 && tone.glow.rgb() == target.glow.rgb()
        && tone.core.rgb() == target.core.rgb())
        return target;
    return tone;
}

QByteArray LampTone::key() const
{
    return QByteArray::number(glow.rgb() & 0xFFFFFF, 16) + '/' + QByteArray::number(core.rgb() & 0xFFFFFF, 16) + '/'
        + QByteArray::number(strength, 'g', 4);
}
