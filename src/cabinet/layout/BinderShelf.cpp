/*
 * Lays the binders out as a row of spines whose right end is fixed, so more binders push its start
 * to the left and shrink the space for the old papers. Look-ups by point or folder then search the
 * finished slots.
 */
#include "cabinet/layout/BinderShelf.h"

#include "cabinet/layout/HalfOpen.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>

namespace {

// A spine's size depends on its place in the row, not on its binder; both tables need one entry
// for each place up to the limit.
constexpr std::array<double, Binder::shelfLimit> widths{24, 26, 22, 24, 22, 26, 24, 22};
constexpr std::array<double, Binder::shelfLimit> heights{86, 98, 90, 80, 94, 84, 96, 82};
constexpr double gap = 2;
constexpr double rowEnd = 264;
constexpr double shelfTop = 128;
constexpr double pileLeft = 30;
constexpr double pileWidth = 122;
constexpr double pileMinRoom = 96;

} // namespace

BinderShelf BinderShelf::make(const QList<Binder>& binders)
{
    BinderShelf shelf;
    const qsizetype n = std::min<qsizetype>(binders.size(), Binder::shelfLimit);
    double total = n > 0 ? gap * double(n - 1) : 0;
    for (qsizetype i = 0; i < n; ++i)
        total += widths[i];

    const double x0 = rowEnd - total;
    double x = x0;
    for (qsizetype i = 0; i < n; ++i) {
        shelf.slots.append({binders[i], QRectF(x, shelfTop - heights[i], widths[i], heights[i])});
        x += widths[i] + gap;
    }
    // Five binders take 126, so the row starts at 138 and leaves 108: the pile is drawn at 108 /
    // 122, about 0.89. Six leave 80, under the minimum, and the scale stays unset.
    const double room = x0 - pileLeft;
    if (room >= pileMinRoom)
        shelf.oldPapersScale = std::min(room / pileWidth, 1.0);
    return shelf;
}

std::optional<BinderShelf::Slot> BinderShelf::slot(const QPointF& point) const
{
    for (const Slot& slot : slots) {
        // Neighbours stand 2 apart and each grows by 1, so the grown frames meet without a gap,
        // and the half-open test gives the shared edge to the right one.
        if (containsHalfOpen(slot.frame.adjusted(-1, -8, 1, 8), point))
            return slot;
    }
    return std::nullopt;
}

std::optional<BinderShelf::Slot> BinderShelf::slot(const QString& folder) const
{
    for (const Slot& slot : slots) {
        if (slot.binder.path == folder)
            return slot;
    }
    return std::nullopt;
}

QStringList BinderShelf::Slot::letters() const
{
    // A spine 86 high has room for int(42 / 8) = 5 letters; the shortest, 80, for 4.
    const int count = std::max(1, int((frame.height() - 44) / 8));
    QStringList letters;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, binder.name);
    qsizetype start = 0;
    while (letters.size() < count && graphemes.toNextBoundary() != -1) {
        const qsizetype end = graphemes.position();
        letters.append(binder.name.mid(start, end - start).toUpper());
        start = end;
    }
    return letters;
}
