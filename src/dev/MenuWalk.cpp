/*
 * Turns a walk's counters into pointer targets and report lines. A time per move exists only for a
 * complete walk; otherwise line() says "n/a" and shortfall() gives the reason.
 */
#include "dev/MenuWalk.h"

#include <algorithm>

int MenuWalk::row(int step)
{
    return rowOrder.at(std::size_t(step % int(rowOrder.size())));
}

double MenuWalk::rowY(const QRect& frame, int row)
{
    // Twelve rows span eleven gaps: in a frame 358 high they lie 30 apart, row 11 at top + 344.
    return frame.top() + 14 + row * (frame.height() - 28) / 11.0;
}

std::optional<double> MenuWalk::millisecondsPerMove() const
{
    if (!complete())
        return std::nullopt;
    // The max keeps a walk of zero moves from dividing by zero.
    return used * 1000 / std::max(steps, 1);
}

QString MenuWalk::line(const QString& label) const
{
    const auto ms = millisecondsPerMove();
    return QStringLiteral("MENU %1 %2 ms per move, %3 highlight changes")
        .arg(label, ms ? QString::asprintf("%.2f", *ms) : QStringLiteral("n/a"), QString::number(changes));
}

std::optional<QString> MenuWalk::shortfall(const QString& label) const
{
    if (complete())
        return std::nullopt;
    if (steps == 0)
        return QStringLiteral("the menu never opened for %1, so it has no time per move").arg(label);
    return QStringLiteral("the menu closed after %1 of %2 moves for %3, so it has no time per move")
        .arg(steps)
        .arg(moves)
        .arg(label);
}
