#pragma once

#include <QRect>
#include <QString>

#include <array>
#include <optional>

class QAction;

// One walk of the pointer through an open menu: the moves posted, the highlight changes seen and
// the processor time from the first move to the last.
struct MenuWalk {
    static constexpr std::array<int, 12> rowOrder{0, 8, 2, 10, 1, 9, 3, 11, 0, 4, 1, 5};

    int moves = 120;
    int steps = 0;
    int changes = 0;
    // Processor seconds at the first move, and from the first move to the last once complete.
    double start = 0;
    double used = 0;
    const QAction* last = nullptr;

    bool complete() const { return steps >= moves; }

    // The row a move aims at: the order above, repeating every 12 moves.
    static int row(int step);
    // Where row r lies in a menu frame (y down): from 14 below its top edge to 14 above its bottom.
    static double rowY(const QRect& frame, int row);

    // Processor milliseconds per move; none when the walk never finished its moves.
    std::optional<double> millisecondsPerMove() const;
    // "MENU <label> <ms> ms per move, <n> highlight changes"; "n/a" for the milliseconds of an
    // unfinished walk.
    QString line(const QString& label) const;
    // Why the walk has no figure, for a NOTE; none when it has one.
    std::optional<QString> shortfall(const QString& label) const;
};
