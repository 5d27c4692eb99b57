/*
 * Paints the left door's outside: the shared panel, then the pull.
 */
#include "cabinet/views/door/LeftDoorFront.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/View.h"
#include "cabinet/views/door/BrassPull.h"
#include "cabinet/views/door/DoorPanel.h"

QByteArray LeftDoorFront::cacheKey() const
{
    // The finish is the one field paint() reads, so it alone tells kept pictures apart.
    return "LeftDoorFront:" + rawValue(finish).toLatin1();
}

void LeftDoorFront::paint(Canvas& canvas) const
{
    using namespace Colors;
    DoorPanel::front(canvas, shape(), size, finish, 0.16, 0.06, {white(0.35), white(0.35), black(0.22), black(0.12)});
    // Ends 14 points from the right edge, as the right door's pull starts 14 from its left.
    View::box(canvas, 9, 88, 124, 168, BrassPull{});
}
