/*
 * Turns the state of the doors into an opacity for each light layer. The doors set a target level,
 * the motion store moves towards it under the layer's own key and timing, and one flicker shared
 * by the layers multiplies the result. These functions keep nothing themselves: what must last
 * from one pass to the next is held by pass.motion under string keys.
 */
#include "cabinet/views/interior/InteriorLight.h"

#include "cabinet/views/DrawPass.h"
#include "cabinet/views/scene/CabinetBody.h"

#include <QString>

namespace InteriorLight {

namespace {

QString layerKey(Layer layer)
{
    // Layers follow the doors at different paces, so each needs a key of its own.
    switch (layer) {
    case Layer::shelfPools:
        return QStringLiteral("interior:light:pools");
    case Layer::warmGlow:
        return QStringLiteral("interior:light:warm");
    case Layer::ceilingGlow:
        return QStringLiteral("interior:light:ceiling");
    case Layer::lampBar:
        return QStringLiteral("interior:light:bar");
    }
    return {};
}

double flicker(const DrawPass& pass, Lamp lamp)
{
    // Every layer flickers together, so one player serves them all; it still counts the lamp's
    // changes under reduced motion, so none is played late.
    const double value = pass.motion.keyframes(QStringLiteral("interior:flicker"), int(lamp), flickerTrack(), 1, pass.now);
    return pass.reduceMotion ? 1 : value;
}

} // namespace

double level(DoorState doors)
{
    return CabinetBody::lightLevel(doors);
}

Timing timing(Layer layer)
{
    switch (layer) {
    case Layer::shelfPools:
        return Timing::easeOut(0.6, 0.18);
    case Layer::warmGlow:
        return Timing::easeOut(0.5, 0.16);
    case Layer::ceilingGlow:
        return Timing::easeOut(0.4, 0.12);
    case Layer::lampBar:
        return Timing::easeOut(0.3, 0.12);
    }
    return {};
}

KeyframeTrack flickerTrack()
{
    // The four steps last 0.05 + 0.07 + 0.05 + 0.16 = 0.33 s. The last one lands on 1, which
    // leaves the doors' level unchanged afterwards.
    return KeyframeTrack({KeyframeTrack::linear(0.2, 0.05), KeyframeTrack::linear(1, 0.07),
                          KeyframeTrack::linear(0.45, 0.05), KeyframeTrack::cubic(1, 0.16)});
}

double opacity(const DrawPass& pass, Layer layer, DoorState doors, Lamp lamp)
{
    // Reduced motion still goes through follow, with a zero duration, so the store keeps hold of
    // the current level.
    const Animation animation = pass.reduceMotion ? Timing::linear(0) : Animation(timing(layer));
    const double light = pass.motion.follow(layerKey(layer), level(doors), animation, pass.now);
    // With the doors resting ajar, the first dip gives 0.55 * 0.2 = 0.11.
    return light * flicker(pass, lamp);
}

} // namespace InteriorLight
