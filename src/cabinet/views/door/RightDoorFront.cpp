/*
 * Paints the right door's outside in two parts, so that a swinging key does not force the panel,
 * pull and keyhole to be painted again. The key has to come second, as it hangs over the keyhole.
 */
#include "cabinet/views/door/RightDoorFront.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/View.h"
#include "cabinet/views/door/BrassPull.h"
#include "cabinet/views/door/DoorPanel.h"
#include "cabinet/views/door/HangingKey.h"
#include "cabinet/views/door/Keyhole.h"

QByteArray RightDoorFront::cacheKey() const
{
    // The key's angle and visibility stay out, since paintStill() does not read them.
    return "RightDoorFront:" + rawValue(finish).toLatin1();
}

void RightDoorFront::paintStill(Canvas& canvas) const
{
    using namespace Colors;
    DoorPanel::front(canvas, shape(), size, finish, 0.10, 0.08, {white(0.28), white(0.35), clear(), black(0.12)});
    View::box(canvas, 9, 88, 14, 168, BrassPull{});
    View::box(canvas, 15, 15, 11, 270, Keyhole{});
}

void RightDoorFront::paintLive(Canvas& canvas) const
{
    if (!showsKey)
        return;
    // Puts the pivot at (19, 279), close to the keyhole's middle at (18.5, 277.5).
    canvas.moved({9, 276}, [this](Canvas& c) {
        c.rotated(keyAngle, HangingKey::pivot, [](Canvas& key) { HangingKey{}.paint(key); });
    });
}

void RightDoorFront::paint(Canvas& canvas) const
{
    paintStill(canvas);
    paintLive(canvas);
}
