/*
 * Stands papers on shelves as overlapping cards. The number of papers first decides which zones
 * are used, then the widest spacing that holds them; papers that still don't fit are counted as
 * overflow and the rest are dealt out zone by zone. Each card gets a frame to draw in and a
 * narrower strip for hit testing. The shelves and the locker share this path and differ only in
 * their measures.
 */
#include "cabinet/layout/ShelfLayout.h"

#include "cabinet/layout/HalfOpen.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

// The sizes and spacings of one kind of shelf.
struct Shelf {
    // Only a view: the zones must outlive the shelf, as the constant tables below do.
    std::span<const ShelfLayout::Zone> zones;
    QSizeF card;
    int startSpacing;
    int minSpacing;
    double stripHeight;
};

constexpr ShelfLayout::Zone zoneSet0[] = {{146, 262, 406}};
constexpr ShelfLayout::Zone zoneSet1[] = {{24, 262, 406}};
constexpr ShelfLayout::Zone zoneSet2[] = {{24, 262, 406}, {22, 150, 260}};
constexpr ShelfLayout::Zone lockerZones[] = {{6, 94, 93}};

constexpr double cardWidth = 30;
constexpr double cardHeight = 44;
constexpr double lockerCardWidth = 24;
constexpr double lockerCardHeight = 35.2;
constexpr double stripAbove = 10;
constexpr double shelfMinSpacing = 16;

int capacity(const ShelfLayout::Zone& zone, double spacing, double cardWidth)
{
    // A zone from 146 to 262 leaves 86 for the left edges of cards 30 wide, so at spacing 16 it
    // holds floor(5.375) + 1 = 6. A zone too narrow for one card holds none.
    return std::max(0, int(std::floor((zone.maxX - zone.minX - cardWidth) / spacing)) + 1);
}

int capacity(std::span<const ShelfLayout::Zone> zones, double spacing, double cardWidth)
{
    int total = 0;
    for (const ShelfLayout::Zone& zone : zones)
        total += capacity(zone, spacing, cardWidth);
    return total;
}

// The widest spacing from the start down to the minimum that holds n papers.
int spacingFor(const Shelf& shelf, int n)
{
    // Six papers in that zone go from 24 down to 17, the first spacing that holds them. If even
    // the minimum is too tight, it is returned anyway and place() counts the overflow.
    int spacing = shelf.startSpacing;
    while (spacing > shelf.minSpacing && capacity(shelf.zones, spacing, shelf.card.width()) < n)
        --spacing;
    return spacing;
}

void placeZone(ShelfLayout& layout, const Shelf& shelf, const ShelfLayout::Zone& zone, QList<ShelfFile> papers)
{
    const qsizetype k = papers.size();
    const double avail = zone.maxX - zone.minX - shelf.card.width();
    // Spreads the cards evenly over the whole zone, but never wider than the starting spacing: six
    // get 86 / 5 = 17.2, two get 24 rather than 86. A single card would divide by zero, hence the
    // 0.
    const double step = k >= 2 ? std::min(avail / double(k - 1), double(shelf.startSpacing)) : 0;
    for (qsizetype j = 0; j < k; ++j) {
        const QRectF frame(zone.minX + double(j) * step, zone.baseline - shelf.card.height(), shelf.card.width(),
                           shelf.card.height());
        // The next card covers all but the first step of this one, so only that part answers to
        // the pointer; the last card is uncovered.
        const double stripWidth = j == k - 1 ? shelf.card.width() : step;
        layout.cards.append(ShelfLayout::Card{papers[j], frame,
                                              QRectF(frame.x(), frame.y() - stripAbove, stripWidth, shelf.stripHeight),
                                              j % 2 == 0 ? -3.0 : 4.0, int(j)});
    }
}

ShelfLayout place(const Shelf& shelf, const QList<ShelfFile>& files, const QRectF& tag)
{
    ShelfLayout layout;
    const int n = int(files.size());
    const int spacing = spacingFor(shelf, n);
    const int shown = std::min(capacity(shelf.zones, spacing, shelf.card.width()), n);
    layout.overflow = n - shown;
    if (layout.overflow > 0)
        layout.moreTag = tag;

    // The newest papers fill the first zone; older ones go on to the next.
    QList<ShelfFile> remaining = files.mid(n - shown);
    // Papers are taken from the end of the list. With 40 papers in the two-zone set at spacing 9,
    // the first 5 overflow, the last 24 fill the first zone and the 11 between go to the second.
    for (const ShelfLayout::Zone& zone : shelf.zones) {
        if (remaining.isEmpty())
            break;
        const qsizetype k = std::min<qsizetype>(capacity(zone, spacing, shelf.card.width()), remaining.size());
        placeZone(layout, shelf, zone, remaining.mid(remaining.size() - k));
        remaining.resize(remaining.size() - k);
    }
    return layout;
}

} // namespace

ShelfLayout ShelfLayout::shelves(const QList<ShelfFile>& files)
{
    const int n = int(files.size());
    std::span<const Zone> zones = zoneSet2;
    int set = 2;
    // Up to 6 papers leave room for both box and tin, up to 14 for the tin alone, and more use
    // both zones without either. The minimum tested here must match the one given to the shelf
    // below, or a chosen set could overflow.
    if (capacity(zoneSet0, shelfMinSpacing, cardWidth) >= n) {
        zones = zoneSet0;
        set = 0;
    } else if (capacity(zoneSet1, shelfMinSpacing, cardWidth) >= n) {
        zones = zoneSet1;
        set = 1;
    }
    // The strip starts 10 above the card and is 12 taller, so it reaches 2 below the baseline.
    const Shelf shelf{zones, {cardWidth, cardHeight}, 24, set == 2 ? 9 : 16, cardHeight + 12};
    ShelfLayout layout = place(shelf, files, QRectF(22, 273, 40, 15));
    layout.showsWarrantyBox = set == 0;
    layout.showsCookieTin = set != 2;
    return layout;
}

ShelfLayout ShelfLayout::locker(const QList<ShelfFile>& files)
{
    // At the minimum spacing of 7 the lining holds floor(64 / 7) + 1 = 10 papers; an eleventh
    // brings up the tag.
    const Shelf shelf{lockerZones, {lockerCardWidth, lockerCardHeight}, 20, 7, lockerCardHeight + 12};
    ShelfLayout layout = place(shelf, files, QRectF(4, 4, 34, 13));
    layout.showsWarrantyBox = true;
    layout.showsCookieTin = true;
    return layout;
}

std::optional<ShelfLayout::Card> ShelfLayout::card(const QPointF& point) const
{
    // Tests the strips, not the frames: frames overlap, and the first match would often be a card
    // hidden beneath its neighbour.
    for (const Card& card : cards) {
        if (containsHalfOpen(card.strip, point))
            return card;
    }
    return std::nullopt;
}

std::optional<ShelfLayout::Card> ShelfLayout::card(const QString& path) const
{
    for (const Card& card : cards) {
        if (card.file.path == path)
            return card;
    }
    return std::nullopt;
}
